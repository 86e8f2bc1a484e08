#pragma once
// Where an element stands, as far as the reader needs it: whether its extents place it at all, and
// whether it is on screen, by what its toolkit reports of it.

#include <optional>

#include <atspi/atspi.h>

namespace orvel::AtspiPlacement {

// Whether extents place what they frame: an area of its own at a real point. Toolkits answer for what
// they do not lay out extents of -1 or of no size (GTK 3 a notebook's tab while its tabs are hidden, Qt a
// hidden row), or a corner at the lowest 32-bit point (GTK 3 a row outside its view).
bool placed(const AtspiRect& extents);

// What the toolkit reports of an element that tells whether it is on screen.
struct Look {
    bool showing = false;
    bool visible = false;
    std::optional<AtspiRect> extents;
};

// Whether a top-level element of the application is a window to read: one the toolkit marks showing,
// or one it shows without marking it so (GTK 4 a dialog), visible with an area.
bool isShownWindow(const Look& window);

// Whether an element inside a window is on screen. `window` is the window's area, when it has one;
// `marksNothingShowing` tells a toolkit that marks nothing inside its windows showing (GTK 4), whose
// visible elements with an area inside the window are. An element that is not placed may hold ones that
// are: it counts as on screen when its toolkit says so.
bool isOnScreen(const Look& element, const std::optional<AtspiRect>& window, bool marksNothingShowing);

// Whether a placed rectangle lies wholly outside another; edges that touch count as inside.
bool whollyOutside(const AtspiRect& frame, const AtspiRect& area);

} // namespace orvel::AtspiPlacement
