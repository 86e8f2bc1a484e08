/*
 * Checks AtspiPlacement's two answers to whether an element shows, against one table of cases.
 * Each case gives a Look (the showing and visible states and optional extents) and the expected
 * answer. isOnScreen judges an element inside an 800 by 600 window and also takes whether its
 * toolkit marks nothing showing. isShownWindow judges a top-level element from its Look alone.
 */
#include <climits>

#include <gtest/gtest.h>

#include "Orvel/platform/AtspiPlacement.h"

namespace orvel {
namespace {

using AtspiPlacement::Look;

TEST(AtspiPlacementTests, WhatShowsIsToldByTheToolkitsStatesAndAPlacedElementsArea) {
    struct Case {
        std::string name;
        Look look;
        // Inside a window; when clear, a top-level element of the application.
        bool inWindow;
        // Only reaches isOnScreen; the top-level cases set it as a label that isShownWindow never
        // sees.
        bool marksNothingShowing;
        bool read;
    };
    const AtspiRect window{.x = 0, .y = 0, .width = 800, .height = 600};
    const AtspiRect inside{.x = 10, .y = 10, .width = 100, .height = 20};
    // Lies wholly above and left of the window: x + width is -800, below the window's 0.
    const AtspiRect outside{.x = -900, .y = -700, .width = 100, .height = 20};
    const AtspiRect minusOne{.x = -1, .y = -1, .width = -1, .height = -1};
    // Same place as outside but with no size: a showing element of this area is still read, while
    // a toolkit without showing states hides it, and a top-level window of no size is not read.
    const AtspiRect noSize{.x = -900, .y = -700, .width = 0, .height = 0};
    // INT_MIN coordinates with a real size, expected read when marked showing.
    const AtspiRect lowest{.x = INT_MIN, .y = INT_MIN, .width = 100, .height = 20};
    const std::vector<Case> cases{
        {"showing inside", {.showing = true, .visible = true, .extents = inside}, true, false, true},
        {"showing wholly outside",
         {.showing = true, .visible = true, .extents = outside},
         true,
         false,
         false},
        {"not showing", {.showing = false, .visible = true, .extents = inside}, true, false, false},
        {"showing without extents",
         {.showing = true, .visible = true, .extents = std::nullopt},
         true,
         false,
         true},
        {"a hidden notebook tab of -1 extents",
         {.showing = true, .visible = true, .extents = minusOne},
         true,
         false,
         true},
        {"showing with no size", {.showing = true, .visible = true, .extents = noSize}, true, false, true},
        {"showing at the lowest point",
         {.showing = true, .visible = true, .extents = lowest},
         true,
         false,
         true},
        {"no showing states: visible inside", {.visible = true, .extents = inside}, true, true, true},
        {"no showing states: visible outside", {.visible = true, .extents = outside}, true, true, false},
        {"no showing states: a hidden page of no size",
         {.visible = true, .extents = noSize},
         true,
         true,
         false},
        {"no showing states: not visible", {.extents = inside}, true, true, false},
        {"no showing states: visible without extents",
         {.visible = true, .extents = std::nullopt},
         true,
         true,
         true},
        {"a showing window", {.showing = true, .visible = true, .extents = inside}, false, false, true},
        {"a dialog not marked showing", {.visible = true, .extents = window}, false, true, true},
        {"a hidden window", {.extents = window}, false, false, false},
        {"a visible window of no size", {.visible = true, .extents = noSize}, false, false, false},
        {"a visible window without extents", {.visible = true, .extents = std::nullopt}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // inWindow picks which of the two checks a case runs.
        EXPECT_EQ(c.inWindow ? AtspiPlacement::isOnScreen(c.look, window, c.marksNothingShowing)
                             : AtspiPlacement::isShownWindow(c.look),
                  c.read);
    }
}

} // namespace
} // namespace orvel
