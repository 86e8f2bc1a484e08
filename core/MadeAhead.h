#pragma once
// Values for a row of indices, made in index order on a thread of their own a few ahead of the ones
// taken: whoever works through the row finds the next value ready instead of making it while the row
// waits.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

namespace orvel {

template <typename T> class MadeAhead {
  public:
    // Makes make(0) to make(count - 1) in index order, holding at most `ahead` values made or being made
    // and not yet taken (a limit below 1 counts as 1). `make` is called from the maker's thread and from
    // the takers' threads, never twice for one index.
    MadeAhead(std::size_t count, int ahead, std::function<T(std::size_t)> make)
        : m_make(std::move(make)), m_slots(count), m_ahead(static_cast<std::size_t>(std::max(ahead, 1))),
          m_maker([this](const std::stop_token& stop) { makeInOrder(stop); }) {}

    // Ends the value being made, if any, and makes no other: what was made and not taken is dropped.
    ~MadeAhead() = default;

    MadeAhead(const MadeAhead&) = delete;
    MadeAhead& operator=(const MadeAhead&) = delete;

    // The value of `index`, which is taken once: the one made ahead, or waited for while it is being made;
    // made here when the maker has not begun it, so that a taker never waits behind the values before
    // it. Throws what `make` threw for it.
    T take(std::size_t index) {
        std::unique_lock lock(m_lock);
        Slot& slot = m_slots.at(index);
        if (slot.state == State::waiting) {
            slot.state = State::taken;
            lock.unlock();
            return m_make(index);
        }
        m_changed.wait(lock, [&] { return slot.state == State::made; });
        slot.state = State::taken;
        --m_held;
        m_changed.notify_all();
        if (slot.error)
            std::rethrow_exception(std::exchange(slot.error, nullptr));
        T value = std::move(*slot.value);
        slot.value.reset();
        return value;
    }

  private:
    enum class State { waiting, making, made, taken };
    struct Slot {
        State state = State::waiting;
        std::optional<T> value;
        std::exception_ptr error;
    };

    void makeInOrder(const std::stop_token& stop) {
        std::unique_lock lock(m_lock);
        for (std::size_t next = 0;; ++next) {
            if (!m_changed.wait(lock, stop, [&] { return m_held < m_ahead; }))
                return;
            // A taker may have come first and made its value itself.
            while (next < m_slots.size() && m_slots[next].state != State::waiting)
                ++next;
            if (next == m_slots.size())
                return;
            m_slots[next].state = State::making;
            ++m_held;
            lock.unlock();
            std::optional<T> value;
            std::exception_ptr error;
            try {
                value.emplace(m_make(next));
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            Slot& slot = m_slots[next];
            slot.value = std::move(value);
            slot.error = std::move(error);
            slot.state = State::made;
            m_changed.notify_all();
        }
    }

    const std::function<T(std::size_t)> m_make;
    std::mutex m_lock;
    std::condition_variable_any m_changed;
    std::vector<Slot> m_slots;
    const std::size_t m_ahead;
    std::size_t m_held = 0;
    // Last: it is stopped and joined before the members it uses go.
    std::jthread m_maker;
};

} // namespace orvel
