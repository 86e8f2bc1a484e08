/*
 * One worker thread, started by the first change, waits for m_changed, then waits out the period
 * since the last call, and then clears the flag and calls without the lock held. changed(), stop()
 * and the worker share m_mutex.
 */
#include "core/PacedCalls.h"

#include <utility>

namespace orvel {

PacedCalls::PacedCalls(Clock::duration period, std::function<void()> call)
    : m_period(period), m_call(std::move(call)) {}

PacedCalls::~PacedCalls() {
    stop();
}

void PacedCalls::changed() {
    std::lock_guard lock(m_mutex);
    if (m_stopped)
        return;
    m_changed = true;
    if (!m_thread.joinable())
        m_thread = std::jthread([this](const std::stop_token& stop) { work(stop); });
    m_woken.notify_all();
}

void PacedCalls::stop() {
    std::jthread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        // The thread is moved out under the lock and joined only when this function returns;
        // joining while holding m_mutex would block the worker, which needs it to wake.
        thread = std::move(m_thread);
    }
    // The jthread asks its work to stop and joins it as it goes.
}

int PacedCalls::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void PacedCalls::work(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (true) {
        if (!m_woken.wait(lock, stop, [this] { return m_changed; }))
            return;
        // Only a stop wakes it before the period is up.
        if (m_calls > 0)
            m_woken.wait_until(lock, stop, m_lastCall + m_period, [] { return false; });
        if (stop.stop_requested())
            return;
        // Cleared before the call, so a change during the call sets it again and brings one more
        // call a period later.
        m_changed = false;
        m_lastCall = Clock::now();
        ++m_calls;
        lock.unlock();
        m_call();
        lock.lock();
    }
}

} // namespace orvel
