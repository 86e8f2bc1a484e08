// Children asked for one at a time: how each way an app can fail a call ends or cuts the read, and the
// read's bound kept between two calls.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Orvel/platform/AtspiOneByOne.h"

namespace orvel {
namespace {

using AtspiOneByOne::Failure;

TEST(AtspiOneByOneTests, EachWayAnAppFailsACallEndsOrCutsTheRead) {
    struct Case {
        std::string name;
        int count;
        // How the call for the child at this index fails; others answer.
        int failsAt;
        Failure failure;
        // The read's bound passes while this child is asked.
        int boundPassesAt;
        int read;
        bool cut;
        bool lost;
    };
    constexpr int none = -1;
    const std::vector<Case> cases{
        {"an app that answers every child", 302, none, Failure::none, none, 302, false, false},
        {"an app that quits after its second child", 302, 2, Failure::appGone, none, 2, true, true},
        {"an app that stops answering", 302, 5, Failure::timedOut, none, 5, true, false},
        {"one child that gives nothing while the app lives", 10, 3, Failure::unanswered, none, 9, true,
         false},
        {"the read's bound passes between two children", 302, none, Failure::none, 3, 4, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtspiExchange exchange(2000);
        int asked = 0;
        const AtspiOneByOne::Calls<int> calls{
            .count = [&](Failure&) -> std::optional<int> { return c.count; },
            .childAt = [&](int index, Failure& failure) -> std::optional<int> {
                ++asked;
                if (index == c.boundPassesAt)
                    exchange.setReadDeadline(AtspiExchange::Clock::now());
                if (index == c.failsAt) {
                    failure = c.failure;
                    return std::nullopt;
                }
                return index;
            },
        };
        const std::vector<int> read = AtspiOneByOne::children(exchange, calls, 5000);
        EXPECT_EQ(static_cast<int>(read.size()), c.read);
        EXPECT_EQ(exchange.cut(), c.cut);
        EXPECT_EQ(exchange.lost(), c.lost);
        // Nothing more is asked of an app once the read ends.
        EXPECT_LE(asked, c.read + 1);
    }
}

} // namespace
} // namespace orvel
