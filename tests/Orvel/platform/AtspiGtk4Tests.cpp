// A toolkit that marks nothing inside its windows as showing (GTK 4) is read by what is visible with an
// area inside its window.

#include <QTest>

#include <algorithm>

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

bool anyShows(const AXReader::WindowList& windows, const std::string& text) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const auto& window) { return shows(window.second, text); });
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
            return anyShows(windows, "Hello label") && anyShows(windows, "Dialog heading");
        },
        30000))
        << "the GTK 4 window or its dialog was read without its label: "
        << (windows.empty() ? std::string("no window") : windows.front().second.toJson().dump());
    ASSERT_EQ(windows.size(), 2u);
    const auto main = std::find_if(windows.begin(), windows.end(),
                                   [](const auto& window) { return window.first == "Orvel GTK window"; });
    ASSERT_NE(main, windows.end());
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
        {"GtkMessageDialog", false},
        // An app's own type, named so by the toolkit.
        {"OrvelSidePanel", false},
        {"Side panel label", true},
        // Tabs the toolkit names "Tab" show their own labels.
        {"General", true},
        {"Advanced", true},
        {"Tab", false},
        // Names the app gave, of the same form as the toolkit's.
        {"YouTube", true},
        {"DarkMode", true},
        {"Framed text", true},
        {"StartSeite", true},
        // The dialog, which the toolkit does not mark showing.
        {"Dialog heading", true},
        {"Dialog body", true},
        {"OK", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(anyShows(windows, c.text), c.read) << c.text;
    EXPECT_TRUE(hasTitled(main->second, "AXButton", "GtkButton"))
        << "a button's real label was taken for a type name";
    // The frame's title is not glued to the text of the label inside it.
    EXPECT_FALSE(shows(main->second, "Framed text StartSeite"));
    EXPECT_FALSE(shows(main->second, "StartSeite Framed text"));
}

} // namespace
} // namespace orvel
