#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/PacedCalls.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;

// Whether `calls` reaches `count` within ten seconds.
bool reaches(const PacedCalls& paced, int count) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (paced.calls() < count && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    return paced.calls() == count;
}

// The first change is taken at once; changes during the period wait for its end and are taken by one
// call then, never dropped; after a stop nothing more is called.
TEST(PacedCalls, ChangesWithinAPeriodAreTakenOnceWhenItRunsOut) {
    std::atomic<int> made = 0;
    PacedCalls paced(2s, [&] { ++made; });
    EXPECT_EQ(paced.calls(), 0);
    paced.changed();
    ASSERT_TRUE(reaches(paced, 1));
    const auto firstTaken = std::chrono::steady_clock::now();
    paced.changed();
    paced.changed();
    EXPECT_EQ(paced.calls(), 1);
    ASSERT_TRUE(reaches(paced, 2));
    EXPECT_GE(std::chrono::steady_clock::now() - firstTaken, 1900ms);
    paced.stop();
    paced.changed();
    EXPECT_EQ(paced.calls(), 2);
    EXPECT_EQ(made, 2);
}

} // namespace
} // namespace orvel
