#include "Orvel/platform/AtspiPlacement.h"

#include <algorithm>
#include <limits>

namespace orvel::AtspiPlacement {
namespace {

// Apps report extents anywhere in the 32-bit range; their sums are taken in a wider type.
using Wide = long long;

// A line of text at the desktop's usual sizes, in pixels.
constexpr Wide textLine = 16;

} // namespace

bool placed(const AtspiRect& extents) {
    return extents.x != std::numeric_limits<int>::min() && extents.y != std::numeric_limits<int>::min() &&
           extents.width > 0 && extents.height > 0;
}

bool showsIn(const AtspiRect& frame, const AtspiRect& area) {
    auto enough = [](Wide start, Wide size, Wide areaStart, Wide areaSize) {
        const Wide shown = std::min(start + size, areaStart + areaSize) - std::max(start, areaStart);
        return shown > 0 && 2 * shown >= std::min(size, textLine);
    };
    return enough(frame.x, frame.width, area.x, area.width) &&
           enough(frame.y, frame.height, area.y, area.height);
}

bool inside(const AtspiRect& frame, const AtspiRect& area) {
    return frame.x >= area.x && frame.y >= area.y &&
           Wide{frame.x} + frame.width <= Wide{area.x} + area.width &&
           Wide{frame.y} + frame.height <= Wide{area.y} + area.height;
}

std::optional<AtspiRect> cut(const std::optional<AtspiRect>& visible,
                             const std::optional<AtspiRect>& extents) {
    if (!extents || !placed(*extents))
        return visible;
    if (!visible)
        return extents;
    const Wide left = std::max(visible->x, extents->x);
    const Wide top = std::max(visible->y, extents->y);
    const Wide right = std::min(Wide{visible->x} + visible->width, Wide{extents->x} + extents->width);
    const Wide bottom = std::min(Wide{visible->y} + visible->height, Wide{extents->y} + extents->height);
    // Within one of the two rectangles, so its corner and size fit as theirs do.
    return AtspiRect{.x = static_cast<int>(left),
                     .y = static_cast<int>(top),
                     .width = static_cast<int>(std::max<Wide>(0, right - left)),
                     .height = static_cast<int>(std::max<Wide>(0, bottom - top))};
}

bool isShownWindow(const Look& window) {
    return window.showing || (window.visible && window.extents && placed(*window.extents));
}

Presence presence(const Look& element, const std::optional<AtspiRect>& visible, bool marksNothingShowing) {
    const bool shown = marksNothingShowing ? element.visible : element.showing;
    // GTK 3 calls a viewport whose content is scrolled by more than its height neither showing nor placed,
    // while what it holds shows.
    if (!element.extents || !placed(*element.extents))
        return shown || element.visible ? Presence::unplaced : Presence::hidden;
    if (!shown)
        return Presence::hidden;
    return !visible || showsIn(*element.extents, *visible) ? Presence::onScreen : Presence::hidden;
}

} // namespace orvel::AtspiPlacement
