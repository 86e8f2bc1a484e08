/*
 * Tests the background helpers: runInBackground runs work off the main thread and hands back a
 * continuation that the main thread runs only while its receiver object lives.
 * waitForBackgroundWork and backgroundSettled tell idle workers apart from calls still queued.
 * setSettledWork runs a callback once things have gone quiet, freeInSlices frees a structure over
 * several events, and TaskSlot keeps only its newest started generation. Each worker spins on a
 * shared atomic flag, so the test decides exactly when it may finish, while processUntil and
 * settleBackgroundWork drive the main thread's event loop.
 */
#include "Orvel/state/Background.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/Orvel/state/EventLoop.h"

namespace orvel {
namespace {

using testing::processUntil;
using testing::settleBackgroundWork;

TEST(Background, ContinuationRunsOnTheMainThreadOnlyWhileTheReceiverLives) {
    struct Case {
        const char* name;
        bool destroyReceiver;
        bool expectRun;
    };
    for (const Case& c : {Case{"receiver alive", false, true}, Case{"receiver destroyed", true, false}}) {
        SCOPED_TRACE(c.name);
        auto receiver = std::make_unique<QObject>();
        // The worker hands back its continuation only once the receiver's fate is settled.
        auto release = std::make_shared<std::atomic<bool>>(false);
        bool ran = false;
        bool onMain = false;
        // The worker spins on `release` before returning, so the reset below always happens before
        // the continuation is handed back; the worker holds its own copy of the shared pointer, so
        // the flag outlives this iteration's locals.
        runInBackground(receiver.get(), [&, release]() -> std::function<void()> {
            while (!release->load())
                std::this_thread::yield();
            return [&] {
                ran = true;
                onMain = QThread::currentThread() == QCoreApplication::instance()->thread();
            };
        });
        if (c.destroyReceiver)
            receiver.reset();
        release->store(true);
        // A continuation that must not run gets a short chance to show that it does.
        processUntil([&] { return ran; }, c.expectRun ? 10000 : 300);
        EXPECT_EQ(ran, c.expectRun);
        // Only the continuation writes onMain, so it stays false when the call is dropped and is
        // true only if the call ran on the application's thread.
        EXPECT_EQ(onMain, c.expectRun);
    }
}

TEST(Background, WaitingForBackgroundWorkEndsWhenTheLastWorkerEndsAndSettlesOnceItsCallHasRun) {
    struct Case {
        const char* name;
        bool releaseWorker;
        bool expectDone;
        bool receiverGone;
    };
    for (const Case& c :
         {Case{"worker still busy", false, false, false}, Case{"worker ended", true, true, false},
          Case{"worker ended, its receiver gone", true, true, true}}) {
        SCOPED_TRACE(c.name);
        auto release = std::make_shared<std::atomic<bool>>(false);
        auto receiver = std::make_unique<QObject>();
        bool called = false;
        runInBackground(receiver.get(), [release, &called]() -> std::function<void()> {
            while (!release->load())
                std::this_thread::yield();
            return [&called] { called = true; };
        });
        if (c.releaseWorker)
            release->store(true);
        // A still-busy worker makes the 50 ms wait time out and return false; a released one lets
        // it return true well within the 10 s limit.
        EXPECT_EQ(waitForBackgroundWork(std::chrono::milliseconds(c.expectDone ? 10000 : 50)), c.expectDone);
        // Released in every case, so the next wait sees the worker end and no spinning thread is
        // left behind for the next case.
        release->store(true);
        EXPECT_TRUE(waitForBackgroundWork(std::chrono::seconds(10)));
        // The workers are idle, but their call has not run yet.
        EXPECT_FALSE(backgroundSettled());
        if (c.receiverGone)
            receiver.reset();
        // Settling waits until the queued call has been handled; with its receiver gone the call
        // is dropped, yet the work still settles and `called` stays false.
        EXPECT_TRUE(settleBackgroundWork());
        EXPECT_EQ(called, !c.receiverGone);
    }
}

TEST(Background, SettledWorkRunsOnceNoResultCameBackAndNoAwaitedWorkRunsOrWaits) {
    struct Case {
        const char* name;
        // Work under way that brings nothing back, as a write or a stuck read does, after the result came
        // back; none without.
        std::optional<AtTheEnd> silentWork;
        bool settlesWhileItRuns;
        // Freed pages are held back (a run goes on) until then.
        bool held = false;
    };
    // An awaited silent worker or a live FreedMemoryHold keeps the settled work from running until
    // released; silent work left behind does not hold it back.
    for (const Case& c : {Case{"after the last result", std::nullopt, true},
                          Case{"not before a write ended", AtTheEnd::awaited, false},
                          Case{"beside a read held by a slow service", AtTheEnd::leftBehind, true},
                          Case{"not while freed pages are held back", std::nullopt, false, true}}) {
        SCOPED_TRACE(c.name);
        std::atomic<int> settled = 0;
        std::atomic<bool> onWorker = false;
        const auto mainThread = QThread::currentThread();
        // The callback runs on a worker thread once background work has been quiet for 30 ms; it
        // counts its runs and records whether it ran off the main thread.
        setSettledWork(
            [&] {
                onWorker = QThread::currentThread() != mainThread;
                ++settled;
            },
            std::chrono::milliseconds(30));
        auto release = std::make_shared<std::atomic<bool>>(false);
        std::optional<FreedMemoryHold> hold;
        if (c.held)
            hold.emplace();
        QObject receiver;
        bool resultTaken = false;
        // The outer worker starts the silent one before returning its result, so the silent work
        // is already under way when the result reaches the main thread.
        runInBackground(&receiver, [&]() -> std::function<void()> {
            if (c.silentWork)
                runInBackground(
                    &receiver,
                    [release]() -> std::function<void()> {
                        while (!release->load())
                            std::this_thread::yield();
                        // An empty function hands nothing back to the main thread.
                        return {};
                    },
                    *c.silentWork);
            return [&] {
                resultTaken = true;
                // Not before the result is in.
                EXPECT_EQ(settled.load(), 0);
            };
        });
        ASSERT_TRUE(processUntil([&] { return resultTaken; }));
        if (c.silentWork || c.held) {
            // Many times the delay, with the silent work still under way.
            processUntil([&] { return settled.load() > 0; }, 300);
            EXPECT_EQ(settled.load() > 0, c.settlesWhileItRuns);
            release->store(true);
            // The hold exists only in the held-back case; resetting it, like setting the flag, is
            // what lets the settled work run.
            hold.reset();
        }
        EXPECT_TRUE(processUntil([&] { return settled.load() > 0; }));
        // Once: the settled work brings nothing back that would start it again.
        processUntil([] { return false; }, 200);
        EXPECT_EQ(settled.load(), 1);
        EXPECT_TRUE(onWorker.load());
        // Clears the settled work, whose callback refers to this iteration's locals, before they
        // go out of scope, then waits for every worker so none reaches into the next case.
        setSettledWork({}, std::chrono::milliseconds(30));
        EXPECT_TRUE(waitForBackgroundWork(std::chrono::seconds(10)));
    }
}

TEST(Background, ALargeStructureIsFreedASliceAtATimeBetweenEventsAndWholeOnceItsReceiverIsGone) {
    struct Case {
        const char* name;
        bool destroyReceiver;
        // The sizes seen between events until it is gone.
        std::vector<std::size_t> sizes;
    };
    // Ten entries freed four at a time: 6 is already the first size seen before any event runs,
    // then 2 while the receiver lives, and the next slice empties it; with the receiver gone, the
    // 6 left are freed at once.
    for (const Case& c : {Case{"receiver alive", false, {6, 2}}, Case{"receiver destroyed", true, {6}}}) {
        SCOPED_TRACE(c.name);
        auto receiver = std::make_unique<QObject>();
        auto held = std::make_shared<std::map<int, std::string>>();
        for (int entry = 0; entry < 10; ++entry)
            held->emplace(entry, std::string(40, 'x'));
        const std::weak_ptr<std::map<int, std::string>> watched = held;
        // Only `watched` is left here, a weak reference that expires once the map is freed.
        freeInSlices(receiver.get(), std::move(held), 4);
        if (c.destroyReceiver)
            receiver.reset();
        std::vector<std::size_t> sizes;
        for (int events = 0; events < 100 && !watched.expired(); ++events) {
            // A size is recorded only when it differs from the last one, so events that free
            // nothing add no entry.
            if (const auto left = watched.lock(); left && (sizes.empty() || sizes.back() != left->size()))
                sizes.push_back(left->size());
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(watched.expired());
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(Background, TaskSlotKeepsOnlyTheNewestGenerationAndStopsTheOlder) {
    TaskSlot slot;
    // Starting a second generation requests a stop on the first one's token.
    TaskSlot::Ticket first = slot.start();
    TaskSlot::Ticket second = slot.start();
    EXPECT_TRUE(first.token.stop_requested());
    EXPECT_FALSE(second.token.stop_requested());
    EXPECT_FALSE(slot.isCurrent(first.generation));
    EXPECT_TRUE(slot.isCurrent(second.generation));

    // Finishing an overtaken generation leaves the slot running; only finishing the current one
    // stops it.
    slot.finish(first.generation);
    EXPECT_TRUE(slot.isRunning());
    slot.finish(second.generation);
    EXPECT_FALSE(slot.isRunning());

    TaskSlot::Ticket third = slot.start();
    // Cancelling requests a stop on the current ticket's token and leaves no generation current or
    // running.
    slot.cancel();
    EXPECT_TRUE(third.token.stop_requested());
    EXPECT_FALSE(slot.isCurrent(third.generation));
    EXPECT_FALSE(slot.isRunning());
}

} // namespace
} // namespace orvel
