#pragma once
// Results a worker hands to the main thread, kept where the main thread can take them before their turn
// in its event queue comes: whoever must not lose them (the end of the program) takes them at once,
// instead of leaving them to a posted call that comes too late.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace orvel {

class ResultInbox {
  public:
    // Any thread. Keeps `result` for the main thread, and has `inbox` taken there unless `receiver` (a
    // main-thread object) is gone by then. One call is posted for the results kept before it runs.
    // `result` runs only when the inbox is taken, so it may refer to the owner of the inbox without
    // holding it.
    static void hand(std::shared_ptr<ResultInbox> inbox, QPointer<QObject> receiver,
                     std::function<void()> result);
    // Main thread: runs every result kept so far, in the order they were handed over.
    void take();

  private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_kept;
};

} // namespace orvel
