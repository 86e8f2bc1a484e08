#include "Orvel/platform/AtspiPlacement.h"

#include <limits>

namespace orvel::AtspiPlacement {
namespace {

// Apps report extents anywhere in the 32-bit range; their sums are taken in a wider type.
using Wide = long long;

bool inside(const AtspiRect& frame, const std::optional<AtspiRect>& window) {
    return !window || !placed(*window) || !whollyOutside(frame, *window);
}

} // namespace

bool placed(const AtspiRect& extents) {
    return extents.x != std::numeric_limits<int>::min() && extents.y != std::numeric_limits<int>::min() &&
           extents.width > 0 && extents.height > 0;
}

bool isShownWindow(const Look& window) {
    return window.showing || (window.visible && window.extents && placed(*window.extents));
}

bool isOnScreen(const Look& element, const std::optional<AtspiRect>& window, bool marksNothingShowing) {
    if (marksNothingShowing) {
        // There the area is all that tells a shown element from one on a hidden page; one without
        // extents at all may hold ones that have them.
        if (!element.visible)
            return false;
        return !element.extents || (placed(*element.extents) && inside(*element.extents, window));
    }
    if (!element.showing)
        return false;
    return !element.extents || !placed(*element.extents) || inside(*element.extents, window);
}

bool whollyOutside(const AtspiRect& frame, const AtspiRect& area) {
    return Wide{frame.x} + frame.width < area.x || frame.x > Wide{area.x} + area.width ||
           Wide{frame.y} + frame.height < area.y || frame.y > Wide{area.y} + area.height;
}

} // namespace orvel::AtspiPlacement
