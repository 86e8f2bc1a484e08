/*
 * Checks two parts of the AT-SPI role handling. AtspiRoleMap::axRole turns a role name into an
 * AXRole, reading it together with its parent's role and a single-line flag. AtspiRoleMemo hands
 * back a role noted for one element of one app, but only while that note is recent. Neither test
 * needs a running desktop, because roles and times are passed in directly.
 */
#include <gtest/gtest.h>

#include "Orvel/platform/AtspiRoleMap.h"
#include "Orvel/platform/AtspiRoleMemo.h"

namespace orvel {
namespace {

using AtspiRoleMap::AXRole;

TEST(AtspiRoleMapTests, RolesBecomeTheReadersRolesInTheirContext) {
    // Each case holds the element's role name, its parent's role name, whether it is a single-line
    // text and the expected AXRole. The braces of expected fill AXRole's members in order, and
    // empty braces expect a default AXRole.
    struct Case {
        std::string role;
        std::string parent;
        bool singleLine;
        AXRole expected;
    };
    // The parent decides between readings of one role. A frame, filler or panel directly under the
    // application is a window, but under a frame or filler it is a group. A menu is a menu bar
    // item under a menu bar, a menu item under a menu and a menu under a frame. Hyphenated
    // spellings map as the spaced ones do, and unknown, invalid or empty roles give the default
    // AXRole.
    const std::vector<Case> cases{
        {"frame", "application", false, {"AXWindow"}},
        {"dialog", "application", false, {"AXWindow", "AXDialog"}},
        {"filler", "application", false, {"AXWindow"}},
        {"panel", "application", false, {"AXWindow"}},
        {"frame", "frame", false, {"AXGroup"}},
        {"frame", "filler", false, {"AXGroup"}},
        {"filler", "frame", false, {"AXGroup"}},
        {"tool tip", "application", false, {"AXHelpTag"}},
        {"table", "application", false, {"AXWindow"}},
        {"list", "application", false, {"AXWindow"}},
        {"popup menu", "application", false, {"AXMenu"}},
        {"push button", "panel", false, {"AXButton"}},
        {"push-button", "panel", false, {"AXButton"}},
        {"toggle button", "panel", false, {"AXButton", "AXToggle"}},
        {"page tab", "page tab list", false, {"AXRadioButton", "AXTabButton"}},
        {"page tab list", "panel", false, {"AXTabGroup"}},
        {"check box", "panel", false, {"AXCheckBox"}},
        {"combo box", "panel", false, {"AXPopUpButton"}},
        {"text", "panel", true, {"AXTextField"}},
        {"text", "panel", false, {"AXTextArea"}},
        {"entry", "panel", false, {"AXTextField"}},
        {"label", "panel", false, {"AXStaticText"}},
        {"heading", "panel", false, {"AXHeading"}},
        {"scroll pane", "frame", false, {"AXScrollArea"}},
        {"spin button", "panel", false, {"AXIncrementor", std::nullopt, false, true}},
        {"slider", "panel", false, {"AXSlider"}},
        {"dial", "panel", false, {"AXDial"}},
        {"level bar", "panel", false, {"AXLevelIndicator"}},
        {"progress bar", "panel", false, {"AXProgressIndicator"}},
        {"scroll bar", "scroll pane", false, {"AXScrollBar"}},
        {"filler", "scroll bar", false, {"AXGroup"}},
        {"split pane", "frame", false, {"AXSplitGroup"}},
        {"tree table", "scroll pane", false, {"AXOutline"}},
        {"list item", "list", false, {"AXCell"}},
        {"table column header", "table", false, {"AXButton"}},
        {"table-row-header", "table", false, {"AXButton"}},
        {"column header", "tree table", false, {"AXButton"}},
        {"row header", "table", false, {"AXButton"}},
        {"menu bar", "frame", false, {"AXMenuBar"}},
        {"menu", "menu bar", false, {"AXMenuBarItem", std::nullopt, true}},
        {"menu", "menu", false, {"AXMenuItem", std::nullopt, true}},
        {"menu", "popup menu", false, {"AXMenuItem", std::nullopt, true}},
        {"menu", "frame", false, {"AXMenu"}},
        {"menu item", "menu bar", false, {"AXMenuBarItem"}},
        {"check menu item", "menu", false, {"AXMenuItem"}},
        {"popup menu", "menu item", false, {"AXMenu"}},
        {"status bar", "frame", false, {"AXStatusBar"}},
        {"document-web", "frame", false, {"AXDocumentWeb"}},
        {"unknown", "frame", false, {}},
        {"invalid", "frame", false, {}},
        {"", "frame", false, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case, e.g. "menu in menu bar", since the same role appears under
        // several parents.
        SCOPED_TRACE(c.role + " in " + c.parent);
        EXPECT_EQ(AtspiRoleMap::axRole(c.role, c.parent, c.singleLine), c.expected);
    }
}

// The reads of one capture ask an element for its role once: what one learned serves the next for a few
// seconds, for that element of that app only.
TEST(AtspiRoleMemoTests, ARoleLearnedMomentsAgoIsNotAskedAgain) {
    using namespace std::chrono_literals;
    // Times are handed to note and recall rather than read from the clock, so the memo's age limit
    // is checked without sleeping.
    const auto learned = AtspiRoleMemo::Clock::now();
    AtspiRoleMemo memo;
    memo.note(":1.42", "/a11y/7", "label", learned);
    EXPECT_EQ(memo.recall(":1.42", "/a11y/7", learned + 300ms), "label");
    EXPECT_EQ(memo.recall(":1.42", "/a11y/7", learned + 6s), std::nullopt);
    // This is the same element path under a different bus name, so the memo must be keyed by both.
    EXPECT_EQ(memo.recall(":1.43", "/a11y/7", learned + 300ms), std::nullopt);
}

} // namespace
} // namespace orvel
