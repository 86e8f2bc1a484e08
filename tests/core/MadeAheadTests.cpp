#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "core/MadeAhead.h"

using namespace orvel;
using namespace std::chrono_literals;

namespace {

// What the values of a MadeAhead were made by, and whether one was made beyond the limit. The value of an
// index is ten times the index; the one of `failing` throws.
struct Making {
    std::mutex lock;
    std::condition_variable changed;
    std::map<std::size_t, std::thread::id> madeOn;
    std::size_t taken = 0;
    std::size_t ahead = 1;
    bool beyond = false;
    std::optional<std::size_t> failing;
    // While shut, the making of index 0 waits.
    bool shut = false;

    int make(std::size_t index) {
        std::unique_lock guard(lock);
        changed.wait(guard, [&] { return !shut || index != 0; });
        beyond = beyond || (std::this_thread::get_id() != caller && index >= taken + ahead);
        madeOn[index] = std::this_thread::get_id();
        changed.notify_all();
        if (index == failing)
            throw std::runtime_error("unmade");
        return static_cast<int>(index) * 10;
    }
    bool waitForMade(std::size_t count) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 5s, [&] { return madeOn.size() >= count; });
    }
    // Counts a take before it happens: a value made in the meantime is never taken for one made beyond.
    int take(MadeAhead<int>& values, std::size_t index) {
        {
            std::lock_guard guard(lock);
            ++taken;
        }
        return values.take(index);
    }
    const std::thread::id caller = std::this_thread::get_id();
};

} // namespace

TEST(MadeAhead, MakesEachValueOnceAheadOfItsTakerAndNeverBeyondTheLimit) {
    struct Case {
        std::size_t count;
        int ahead;
    };
    for (const Case& row : std::vector<Case>{{0, 2}, {5, 1}, {6, 2}, {3, 0}, {2, 5}}) {
        SCOPED_TRACE(std::to_string(row.count) + " by " + std::to_string(row.ahead));
        Making making;
        making.ahead = static_cast<std::size_t>(std::max(row.ahead, 1));
        MadeAhead<int> values(row.count, row.ahead, [&](std::size_t index) { return making.make(index); });
        for (std::size_t index = 0; index < row.count; ++index) {
            ASSERT_TRUE(making.waitForMade(std::min(index + making.ahead, row.count)));
            EXPECT_EQ(making.take(values, index), static_cast<int>(index) * 10);
        }
        std::lock_guard guard(making.lock);
        EXPECT_EQ(making.madeOn.size(), row.count);
        for (const auto& [index, thread] : making.madeOn)
            EXPECT_NE(thread, making.caller) << index << " was made by its taker";
        EXPECT_FALSE(making.beyond);
    }
}

TEST(MadeAhead, ATakerBeforeTheMakerMakesItsOwnValueWithoutWaitingForTheOnesBefore) {
    Making making;
    making.shut = true;
    MadeAhead<int> values(3, 1, [&](std::size_t index) { return making.make(index); });
    auto second = std::async(std::launch::async, [&] { return making.take(values, 1); });
    ASSERT_EQ(second.wait_for(5s), std::future_status::ready) << "the taker waited behind index 0";
    EXPECT_EQ(second.get(), 10);
    {
        std::lock_guard guard(making.lock);
        making.shut = false;
    }
    making.changed.notify_all();
    EXPECT_EQ(making.take(values, 0), 0);
    EXPECT_EQ(making.take(values, 2), 20);
    std::lock_guard guard(making.lock);
    EXPECT_EQ(making.madeOn.size(), 3u);
}

TEST(MadeAhead, AnErrorGoesToTheTakerOfItsIndexAndTheEndDropsWhatWasNotTaken) {
    Making making;
    making.ahead = 3;
    making.failing = 1;
    {
        MadeAhead<int> values(100, 3, [&](std::size_t index) { return making.make(index); });
        ASSERT_TRUE(making.waitForMade(3));
        EXPECT_EQ(making.take(values, 0), 0);
        EXPECT_THROW(making.take(values, 1), std::runtime_error);
    }
    std::lock_guard guard(making.lock);
    EXPECT_LE(making.madeOn.size(), 5u) << "no more than three beyond the two taken";
    EXPECT_FALSE(making.beyond);
}
