/*
 * Workers append results under the mutex, and only the handover that finds the list empty posts a
 * take(); take() swaps the whole list out and runs it on the main thread.
 */
#include "Orvel/state/ResultInbox.h"

#include <utility>

#include "Orvel/state/Background.h"

namespace orvel {

void ResultInbox::hand(std::shared_ptr<ResultInbox> inbox, QPointer<QObject> receiver,
                       std::function<void()> result) {
    bool first = false;
    {
        std::lock_guard lock(inbox->m_mutex);
        first = inbox->m_kept.empty();
        inbox->m_kept.push_back(std::move(result));
    }
    // A call already on its way takes this result too.
    if (first)
        onMainThread(std::move(receiver), [inbox = std::move(inbox)] { inbox->take(); });
}

void ResultInbox::take() {
    std::vector<std::function<void()>> kept;
    {
        std::lock_guard lock(m_mutex);
        // Results run outside the lock, so one that hands another result finds an empty list and
        // posts a fresh take().
        kept.swap(m_kept);
    }
    for (const std::function<void()>& result : kept)
        result();
}

} // namespace orvel
