/*
 * Checks that MadeAhead<int> calls its maker once per index, at most `ahead` indices past the
 * takes begun, and makes no more after it is destroyed. A taken value that failed to make rethrows
 * its exception. Making records every index made and flags any made too far.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>

#include "core/MadeAhead.h"

using namespace orvel;
using namespace std::chrono_literals;

namespace {

// Makes ten times the index (index 1 throws when `failing`, index 0 waits for `open` when `shut`), noting
// every index made and whether one was made more than `ahead` beyond the takes begun.
struct Making {
    std::mutex lock;
    std::condition_variable changed;
    std::set<std::size_t> madeOn;
    std::atomic<std::size_t> taken = 0;
    std::size_t ahead = 1;
    bool tooFar = false, failing = false, shut = false;
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future();

    int make(std::size_t index) {
        if (shut && index == 0)
            opened.wait();
        std::unique_lock guard(lock);
        // With ahead 2 and no take begun, indices 0 and 1 pass, while index 2 sets the flag.
        tooFar = tooFar || index >= taken + ahead;
        madeOn.insert(index);
        changed.notify_all();
        if (failing && index == 1)
            throw std::runtime_error("unmade");
        return static_cast<int>(index) * 10;
    }
    bool made(std::size_t count) {
        std::unique_lock guard(lock);
        // Waits up to five seconds for the given number of distinct indices to be made.
        return changed.wait_for(guard, 5s, [&] { return madeOn.size() >= count; });
    }
    int take(MadeAhead<int>& values, std::size_t index) {
        // Counted before take begins, so the maker may already move one index further.
        ++taken;
        return values.take(index);
    }
};

} // namespace

TEST(MadeAhead, MakesEachValueOnceAheadOfItsTakerNeverTooFarAndDropsTheRestAtTheEnd) {
    struct Case {
        std::size_t count, ahead, takes;
    };
    // Ahead 0 counts as 1; the last rows end with values made and not taken, and one that fails.
    for (const Case& row :
         std::vector<Case>{{0, 2, 0}, {5, 1, 5}, {6, 2, 6}, {3, 0, 3}, {2, 5, 2}, {90, 3, 2}}) {
        SCOPED_TRACE(std::to_string(row.count) + " by " + std::to_string(row.ahead));
        Making making;
        making.ahead = std::max<std::size_t>(row.ahead, 1);
        making.failing = row.takes < row.count;
        {
            MadeAhead<int> values(row.count, static_cast<int>(row.ahead),
                                  [&](auto i) { return making.make(i); });
            for (std::size_t index = 0; index < row.takes; ++index) {
                // Before each take, index + ahead values (capped at count) must already exist:
                // with ahead 3, three are made before the first take.
                ASSERT_TRUE(making.made(std::min(index + making.ahead, row.count)));
                if (making.failing && index == 1)
                    EXPECT_THROW(making.take(values, index), std::runtime_error);
                else
                    EXPECT_EQ(making.take(values, index), static_cast<int>(index) * 10);
            }
        }
        std::lock_guard guard(making.lock);
        // Runs after the values are destroyed: 90 values, 2 takes and ahead 3 allow at most 5
        // made.
        EXPECT_LE(making.madeOn.size(), row.takes + making.ahead);
        EXPECT_FALSE(making.tooFar);
    }
}

TEST(MadeAhead, ATakerBeforeTheMakerMakesItsOwnValueWithoutWaitingForTheOnesBefore) {
    Making making;
    making.shut = true;
    MadeAhead<int> values(3, 1, [&](std::size_t index) { return making.make(index); });
    // Index 0 is held in the maker, so this take of index 1 must make its own value.
    auto second = std::async(std::launch::async, [&] { return making.take(values, 1); });
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready) << "the taker waited behind index 0";
    EXPECT_EQ(second.get(), 10);
    // Releases index 0 so the remaining takes can finish.
    making.open.set_value();
    EXPECT_EQ(making.take(values, 0), 0);
    EXPECT_EQ(making.take(values, 2), 20);
}
