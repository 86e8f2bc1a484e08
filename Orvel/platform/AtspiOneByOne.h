#pragma once
// The children of an element asked for one at a time, for elements whose toolkit does not hand them all
// at once. Each call waits up to the time-out of its own, so the read's bound is kept between them; a
// call that fails says why, and the read is cut accordingly. Callers hold atspiLock().

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "Orvel/platform/AtspiExchange.h"

namespace orvel::AtspiOneByOne {

enum class Failure {
    none,
    // The app answered nothing within the time-out: nothing more is asked of it.
    timedOut,
    // The app went from the bus (it quit, or its connection broke): nothing more can be asked.
    appGone,
    // This one call gave nothing although the app is there: the rest is still asked.
    unanswered,
};

template <class Child> struct Calls {
    // The number of children; nothing, with why, when the call failed.
    std::function<std::optional<int>(Failure&)> count;
    // The child at an index; nothing, with why, when the call failed.
    std::function<std::optional<Child>(int, Failure&)> childAt;
};

// At most `limit` children. Nothing once the read was given up or its bound has passed.
template <class Child>
std::vector<Child> children(AtspiExchange& exchange, const Calls<Child>& calls, int limit) {
    std::vector<Child> out;
    // True while more may be asked; a failure cuts the read as its cause says.
    auto goOn = [&](Failure failure) {
        switch (failure) {
        case Failure::none:
            break;
        case Failure::timedOut:
            exchange.giveUp();
            break;
        case Failure::appGone:
            exchange.loseApp();
            break;
        case Failure::unanswered:
            exchange.markPartial();
            break;
        }
        return !exchange.givenUp() && !exchange.outOfTime();
    };
    if (!goOn(Failure::none))
        return out;
    Failure failure = Failure::none;
    const std::optional<int> count = calls.count(failure);
    if (!goOn(failure) || !count)
        return out;
    for (int i = 0; i < std::clamp(*count, 0, limit); ++i) {
        failure = Failure::none;
        std::optional<Child> child = calls.childAt(i, failure);
        if (child)
            out.push_back(std::move(*child));
        if (!goOn(failure))
            break;
    }
    return out;
}

} // namespace orvel::AtspiOneByOne
