#pragma once
// How the application's state does work off the main thread. State lives on the main thread only; a
// worker computes and hands back a continuation that runs on the main thread while its receiver lives.
// Workers run on a bounded pool of threads and are forgotten when cancelled, so Stop never waits for one;
// only the end of the program waits, for a bounded time, for those that write to notice and end, and
// nothing a worker does after that reaches the application.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <vector>

#include "Orvel/state/WorkerPool.h"

namespace orvel {

// Runs `fn` on the main thread, later, unless `receiver` is gone by then. Safe to call from any thread,
// provided the guard itself was made on the main thread (a QPointer is only ever tested there).
void onMainThread(QPointer<QObject> receiver, std::function<void()> fn);

// Runs `work` on a thread of the pool, after every work handed in before it has started; whatever
// continuation it returns runs on the main thread unless `receiver` (a main-thread object) is gone by
// then. `work` owns what it uses (copies or shared pointers) and catches its own errors, turning them into
// the continuation that reports them. Work may wait for work under way, never for work handed in after
// it: with every thread taken, that one would never start. Work that only reads is handed in as
// leftBehind, so that the end of the program does not wait for it.
void runInBackground(QObject* receiver, std::function<std::function<void()>()> work,
                     AtTheEnd atTheEnd = AtTheEnd::awaited);

// Hands the allocator's free pages back to the system on a worker, as work left behind at the end: after
// work that allocated and freed far more than the application keeps, without making its answer wait.
void releaseFreedMemoryLater(QObject* receiver);

// While one lives, no free pages are handed back, by the functions here nor by the settled work: handing
// them back locks each of the allocator's pools in turn, the main thread's with them, for as long as a
// large heap takes to walk (hundreds of milliseconds), and the window's own allocations wait for it
// meanwhile. For the time a run goes on, whose window must answer at once; what was freed meanwhile goes
// back once the work has settled after the last one ends. Main thread only.
class FreedMemoryHold {
  public:
    FreedMemoryHold();
    ~FreedMemoryHold();
    FreedMemoryHold(const FreedMemoryHold&) = delete;
    FreedMemoryHold& operator=(const FreedMemoryHold&) = delete;
};

// Frees what `held` owns on a worker, as work left behind at the end, then hands the freed pages back to
// the system: for a large structure whose freeing would hold up the main thread, or a write's answer. Any
// thread.
void freeInBackground(std::shared_ptr<void> held);
// The same for several large structures, each freed on a worker of its own, side by side; the pages are
// handed back once, after the last.
void freeInBackground(std::vector<std::shared_ptr<void>> pieces);

// What runs on a worker once the background work has settled: no result has come back for `after` and
// no awaited work (see AtTheEnd) runs or waits. By default the allocator's free pages are handed back to the
// system 1.5 s after the last result. For tests; nothing, to run nothing.
void setSettledWork(std::function<void()> work, std::chrono::milliseconds after);

// Frees a large container on the main thread, `perSlice` elements at a time between the window's events:
// no slice holds the window long, and no worker holds an allocator pool's lock that the window's own
// allocations would wait for meanwhile, nor hands the free pages back while it does. What is left once
// `receiver` is gone is freed whole. Main thread only.
template <typename Container>
void freeInSlices(QPointer<QObject> receiver, std::shared_ptr<Container> held, std::size_t perSlice) {
    for (std::size_t freed = 0; freed < perSlice && !held->empty(); ++freed)
        held->erase(held->begin());
    if (held->empty())
        return;
    onMainThread(receiver, [receiver, held = std::move(held), perSlice]() mutable {
        freeInSlices(receiver, std::move(held), perSlice);
    });
}

// Runs `work` and the continuation it returns at once, on the calling thread: for the pictures of the
// views, which need a workspace loaded when it is made.
void runInPlace(QObject* receiver, std::function<std::function<void()>()> work);

// Waits until every work of runInBackground has ended, those not started yet included, or `limit` has
// passed; true when none runs or waits.
bool waitForBackgroundWork(std::chrono::milliseconds limit);

// True when no work of runInBackground runs or waits and every call handed back to the main thread has
// run: from then on only the main thread's own events (its timers, a click) start anything. Main thread;
// for the tests and the pictures, which run the main thread until it holds.
bool backgroundSettled();

// The end of a program that used the functions above, called once its state objects are gone (which
// stops their workers) and before its application object is destroyed. Waits up to `limit` for the
// awaited work under way and waiting, the writes; then no work starts any more and no call reaches the
// main thread. Returns `status` for main() to return when no work runs by then. Otherwise a worker would
// run on while the application and the program's static objects are destroyed: the process ends at once
// with `status`, its output flushed, and a file being replaced keeps its old content. `released` is called
// once the writes are made, or the wait is over, and before the process may end so: what the program
// holds for others to see (a lock) is let go of there, since no destructor runs after.
int finishProgram(int status, std::chrono::milliseconds limit, const std::function<void()>& released = {});

// One kind of restartable task of a state object: starting a new one stops the previous one, and a
// result is taken only while its generation is still the current one.
class TaskSlot {
  public:
    struct Ticket {
        std::stop_token token;
        std::uint64_t generation = 0;
    };

    // Stops the running task (if any) and opens a new generation.
    Ticket start();
    // Stops the running task; its result, should it still arrive, is stale.
    void cancel();
    bool isCurrent(std::uint64_t generation) const { return generation == m_generation && m_running; }
    // Marks the current task finished; a no-op for a stale generation.
    void finish(std::uint64_t generation);
    bool isRunning() const { return m_running; }

  private:
    std::stop_source m_stop;
    std::uint64_t m_generation = 0;
    bool m_running = false;
};

} // namespace orvel
