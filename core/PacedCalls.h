#pragma once
// One call made on a thread of its own for a state that keeps changing: at once for the first change,
// then at most once per period, a change that comes meanwhile taken by the call made when the period
// runs out. Each call covers every change announced before it began. For writes of a whole file that a
// run changes faster than it is worth writing: the writes stay spaced whatever the pace of the changes,
// and what changed is on disk at most a period and one write after it changed.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <thread>

namespace orvel {

class PacedCalls {
  public:
    using Clock = std::chrono::steady_clock;

    PacedCalls(Clock::duration period, std::function<void()> call);
    // stop().
    ~PacedCalls();
    PacedCalls(const PacedCalls&) = delete;
    PacedCalls& operator=(const PacedCalls&) = delete;

    // Something changed that the next call takes.
    void changed();
    // Waits for the call under way, then makes no more: changes not yet taken are the caller's. Not
    // from within the call.
    void stop();
    // Calls made so far.
    int calls() const;

  private:
    void work(const std::stop_token& stop);

    const Clock::duration m_period;
    const std::function<void()> m_call;
    mutable std::mutex m_mutex;
    std::condition_variable_any m_woken;
    bool m_changed = false;
    bool m_stopped = false;
    // When the last call began; none before the first.
    Clock::time_point m_lastCall{};
    int m_calls = 0;
    // Started with the first change.
    std::jthread m_thread;
};

} // namespace orvel
