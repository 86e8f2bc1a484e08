// A toolkit that marks nothing inside its windows as showing (GTK 4) is read by what is visible with an
// area inside its window.

#include <QTest>

#include <gtest/gtest.h>

#include "engine/capture/AXReader.h"
#include "tests/Orvel/platform/RealDesktop.h"

namespace orvel {
namespace {

bool shows(const AXNode& node, const std::string& text) {
    if (node.title == text || node.value == text || node.label == text || node.help == text)
        return true;
    for (const AXNode& child : node.children)
        if (shows(child, text))
            return true;
    return false;
}

// A node of `role` whose title is `title`.
bool hasTitled(const AXNode& node, const std::string& role, const std::string& title) {
    if (node.role == role && node.title == title)
        return true;
    for (const AXNode& child : node.children)
        if (hasTitled(child, role, title))
            return true;
    return false;
}

TEST(AtspiGtk4Tests, AWindowOfAToolkitWithoutShowingStatesReadsWhatItShows) {
    testing::AccessibleDesktop& desktop = testing::realDesktop();
    if (!desktop.unavailable().empty())
        GTEST_SKIP() << desktop.unavailable() << ": the read of real windows is not tested";
    const std::optional<pid_t> pid = desktop.showGtk4();
    if (!pid)
        GTEST_SKIP() << "GTK 4 is not installed: its windows are not tested " << desktop.unavailable();
    AXReader::WindowList windows;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            windows = AXReader::windows(desktop.platform(), *pid, 5000);
            return windows.size() == 2 && (shows(windows.back().second, "Hello label") ||
                                           shows(windows.front().second, "Hello label"));
        },
        30000))
        << "the GTK 4 window was read without its label: "
        << (windows.empty() ? std::string("no window") : windows.front().second.toJson().dump());
    const auto& main = windows.front().first == "Orvel GTK window" ? windows.front() : windows.back();
    EXPECT_EQ(main.first, "Orvel GTK window");
    const AXNode all{.role = "AXGroup", .children = {windows.front().second, windows.back().second}};
    struct Case {
        std::string text;
        bool read;
    };
    const std::vector<Case> cases{
        {"Hello label", true},
        {"Press me", true},
        {"Presses the button", true},
        {"Visible page", true},
        {"Hidden page", true},
        {"Visible page label", true},
        // The stack's second page, not shown.
        {"Hidden page label", false},
        {"Invisible label", false},
        // The toolkit's names of widgets that nothing names.
        {"GtkMenuButton", false},
        {"GtkImage", false},
        {"GtkStackSwitcher", false},
        {"GtkLabel", false},
        {"OrvelSidePanel", false},
        {"Gjs_SidePanel", false},
        {"__main__+NotesPanel", false},
        // The labels of a pane of a few lines, read only where they show.
        {"Scrolled label 0", true},
        {"Scrolled label 12", false},
        {"Bound panel label", true},
        // A popover, drawn over everything, opened from a button inside a pane lower than the button.
        {"Popover label", true},
        // Tabs the toolkit names "Tab" show their own labels.
        {"General", true},
        {"Advanced", true},
        {"Tab", false},
        // Names the app gave, of the same form as the toolkit's.
        {"YouTube", true},
        {"DarkMode", true},
        {"Framed text", true},
        {"StartSeite", true},
        {"Dialog heading", true},
        // What a control with a mnemonic shows: not the label set with its mark, nor that beside the text.
        {"_OK OK", false},
        {"_Remember me", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shows(all, c.text), c.read) << c.text;
    EXPECT_TRUE(hasTitled(main.second, "AXButton", "GtkButton"))
        << "a button's real label was taken for a type name";
    EXPECT_TRUE(hasTitled(all, "AXButton", "OK"));
    // The frame's title is not glued to the text of the label inside it.
    EXPECT_FALSE(shows(main.second, "Framed text StartSeite"));
    EXPECT_FALSE(shows(main.second, "StartSeite Framed text"));
}

} // namespace
} // namespace orvel
