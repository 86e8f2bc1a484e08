/*
 * Enqueued jobs wait in a shared deque, and the draining flag lets one background worker at a time
 * pop and run them in order, posting each non-empty continuation to the main thread.
 */
#include "Orvel/state/SerialQueue.h"

#include "Orvel/state/Background.h"

namespace orvel {

SerialQueue::SerialQueue(QObject* receiver, AtTheEnd atTheEnd) : m_receiver(receiver), m_atTheEnd(atTheEnd) {}

void SerialQueue::enqueue(Job job) {
    {
        std::lock_guard lock(m_pending->mutex);
        m_pending->jobs.push_back(std::move(job));
        // A worker that is already draining takes this job before it stops.
        if (m_pending->draining)
            return;
        m_pending->draining = true;
    }
    // One worker at a time empties the queue; the next enqueue after it stops starts another.
    runInBackground(
        m_receiver,
        [pending = m_pending, receiver = QPointer<QObject>(m_receiver)] {
            drain(pending, receiver);
            return std::function<void()>();
        },
        m_atTheEnd);
}

void SerialQueue::drain(const std::shared_ptr<Pending>& pending, const QPointer<QObject>& receiver) {
    for (;;) {
        Job job;
        {
            std::lock_guard lock(pending->mutex);
            // The flag is cleared under the same lock that enqueue() sets it under, so a job
            // pushed after this check starts a new worker instead of being left in the deque.
            if (pending->jobs.empty()) {
                pending->draining = false;
                return;
            }
            job = std::move(pending->jobs.front());
            pending->jobs.pop_front();
        }
        if (std::function<void()> continuation = job())
            onMainThread(receiver, std::move(continuation));
    }
}

} // namespace orvel
