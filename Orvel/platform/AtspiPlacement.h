#pragma once
// Where an element stands, as far as the reader needs it: whether its extents place it at all, what part
// of the screen its ancestors let show, and whether it is on screen there.

#include <optional>

#include <atspi/atspi.h>

namespace orvel::AtspiPlacement {

// Whether extents place what they frame: an area of its own at a real point. Toolkits answer for what
// they do not lay out extents of -1 or of no size (GTK 3 a notebook's tab while its tabs are hidden, Qt a
// hidden row), or a corner at the lowest 32-bit point (GTK 3 a row or a label outside its view).
bool placed(const AtspiRect& extents);

// Whether enough of a placed frame shows within an area to hold a text: on each side, half of a line of
// text, or half of the frame where it is smaller. A sliver of a row or a label shows none of its words.
bool showsIn(const AtspiRect& frame, const AtspiRect& area);

// Whether a placed area lies wholly within another.
bool inside(const AtspiRect& frame, const AtspiRect& area);

// The part of `visible` (nothing: all of it) that an element drawn at `extents` lets show of what it
// holds: their common area, or an empty one where they share none. Extents that place nothing cut nothing.
std::optional<AtspiRect> cut(const std::optional<AtspiRect>& visible,
                             const std::optional<AtspiRect>& extents);

// What the toolkit reports of an element that tells whether it is on screen.
struct Look {
    bool showing = false;
    bool visible = false;
    std::optional<AtspiRect> extents;
};

// Whether a top-level element of the application is a window to read: one the toolkit marks showing,
// or one it shows without marking it so (GTK 4 a dialog), visible with an area.
bool isShownWindow(const Look& window);

enum class Presence {
    // What the toolkit shows, placed where the visible area shows enough of it to hold its text.
    onScreen,
    // What the toolkit shows, or makes visible, but places nowhere: not on screen itself, though it may
    // hold what is (a notebook's page while its tabs are hidden, a scrolled viewport of GTK 3).
    unplaced,
    hidden,
};

// Where an element inside a window stands. `visible` is the part of the screen its window and every
// ancestor that clips what it holds let show (nothing: no bound is known); `marksNothingShowing` tells a
// toolkit that marks nothing inside its windows showing (GTK 4), whose visible elements are shown.
Presence presence(const Look& element, const std::optional<AtspiRect>& visible, bool marksNothingShowing);

} // namespace orvel::AtspiPlacement
