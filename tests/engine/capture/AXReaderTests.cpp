/*
 * Checks AXReader against FakeAXPlatform: which of an app's windows are kept, how string, value
 * and frame attributes are converted, how child lists are filtered, and how one node budget, a
 * depth limit and a stop token bound a read. The fixture owns one fake platform whose applications
 * map stands for the accessibility bus, where a pid with an entry is on it. A read creates its
 * application element through the platform, which records it in created. ReadOutcome reports
 * whether the app was missing or left while being read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/capture/AXReader.h"
#include "tests/engine/capture/FakeAccessibility.h"

namespace orvel {
namespace {

// Any key of the fake applications map; pid + 1 serves as a process with no entry.
constexpr pid_t pid = 4242;

// Counts a node and every descendant recursively, so a window with three buttons gives 4; the
// tests compare this against budgets and limits.
int countNodes(const AXNode& node) {
    int count = 1;
    for (const AXNode& child : node.children)
        count += countNodes(child);
    return count;
}

class AXReaderTests : public ::testing::Test {
  protected:
    // The map's operator[] creates the application entry for pid on first use, and that entry
    // alone puts the process on the fake bus.
    FakeAXElement& app() { return m_platform.applications[pid]; }

    // Makes an element with the given role and AXTitle and gives it childCount AXButton children,
    // all made by m_platform.
    FakeAXElement& window(std::string role, std::string title, int childCount) {
        FakeAXElement& window = m_platform.element(std::move(role));
        window.attributes["AXTitle"] = std::move(title);
        std::vector<FakeAXElement*> children;
        for (int i = 0; i < childCount; ++i)
            children.push_back(&m_platform.element("AXButton"));
        FakeAXPlatform::setChildren(window, children);
        return window;
    }

    FakeAXPlatform m_platform;
};

TEST_F(AXReaderTests, WindowsKeepsOnlyWindowsAndPopoversInOrder) {
    FakeAXElement& main = window("AXWindow", "Main", 1);
    FakeAXElement& sheet = window("AXSheet", "Sheet", 0);
    FakeAXElement& roleless = window("", "Nameless", 0);
    FakeAXElement& popover = window("AXPopover", "", 0);
    FakeAXPlatform::setChildren(app(), {&main, &sheet, &roleless, &popover}, "AXWindows");

    auto windows = AXReader::windows(m_platform, pid, 5000);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].first, "Main");
    EXPECT_EQ(windows[0].second.role, "AXWindow");
    EXPECT_EQ(windows[0].second.children.size(), 1u);
    // An empty AXTitle gives the pair an empty name yet leaves node.title unset, as for any empty
    // string attribute.
    EXPECT_EQ(windows[1].first, "");
    EXPECT_EQ(windows[1].second.role, "AXPopover");
    EXPECT_FALSE(windows[1].second.title.has_value());

    // One windows read creates exactly one application element, and it carries
    // windowMessagingTimeout.
    ASSERT_EQ(m_platform.created.size(), 1u);
    EXPECT_EQ(m_platform.created[0]->messagingTimeout, AXReader::windowMessagingTimeout);
}

TEST_F(AXReaderTests, WindowsOfAnAbsentOrWindowlessProcessAreEmpty) {
    // No applications entry yields no windows.
    EXPECT_TRUE(AXReader::windows(m_platform, pid, 5000).empty());
    // Writing through app() creates the entry, so this second read finds the app and fails only on
    // the attribute's type.
    app().attributes["AXWindows"] = std::string("not a list");
    EXPECT_TRUE(AXReader::windows(m_platform, pid, 5000).empty());
}

// An element whose first read makes the app leave the accessibility bus, as an app does that quits, or
// whose connection breaks, while it is read.
class LeavingElement : public FakeAXElement {
  public:
    // Holds the platform so that reads of this element can flag the application element the
    // current read made.
    explicit LeavingElement(const FakeAXPlatform& platform) : m_platform(platform) {}
    // Every attribute read, not only the first, sets lostRead on the newest created application
    // element, which is the one the running read made; created must not be empty when this runs.
    std::optional<AXValue> attribute(const std::string& name) const override {
        m_platform.created.back()->lostRead = true;
        return FakeAXElement::attribute(name);
    }

  private:
    // A reference: the platform must outlive this element, as it does when the platform adopts it.
    const FakeAXPlatform& m_platform;
};

TEST_F(AXReaderTests, AReadSaysWhenTheAppIsNotOrNoLongerOnTheBus) {
    struct Case {
        std::string name;
        bool onBus;
        // The window (0 or 1) whose read makes the app leave the bus; none: it stays.
        std::optional<int> leavesAt;
        std::size_t windows;
        // Index of the window at which the read was cut; the app off the bus reports 0.
        std::optional<std::size_t> cutFrom;
        bool missing;
        bool gone;
    };
    // Leaving at window 1 still returns both windows, with cutFrom 1; leaving at window 0 gives
    // cutFrom 0; an app with no entry gives no windows, cutFrom 0 and appMissing.
    const std::vector<Case> cases{
        {"an app that stays on the bus", true, std::nullopt, 2, std::nullopt, false, false},
        {"an app not on the bus", false, std::nullopt, 0, 0, true, false},
        {"an app that leaves while its second window is read", true, 1, 2, 1, false, true},
        {"an app that leaves while its first window is read", true, 0, 2, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAXPlatform platform;
        std::vector<FakeAXElement*> windows;
        for (int i = 0; i < 2; ++i) {
            // i == c.leavesAt compares an int with an optional, which is false for nullopt, so an
            // app that stays gets only plain windows.
            FakeAXElement* window = i == c.leavesAt
                                        ? platform.adopt(std::make_unique<LeavingElement>(platform))
                                        : &platform.element();
            window->attributes["AXRole"] = std::string("AXWindow");
            windows.push_back(window);
        }
        // Without this call no applications entry exists, which is how an app off the bus is
        // modelled.
        if (c.onBus)
            FakeAXPlatform::setChildren(platform.applications[pid], windows, "AXWindows");
        AXReader::ReadOutcome outcome;
        EXPECT_EQ(AXReader::windows(platform, pid, 5000, {}, &outcome).size(), c.windows);
        EXPECT_EQ(outcome.cutFrom, c.cutFrom);
        EXPECT_EQ(outcome.appMissing, c.missing);
        EXPECT_EQ(outcome.appGone, c.gone);
        // The menu bar read makes its own application element, so the lostRead left on the window
        // read's element does not reach it; only an app off the bus comes back missing.
        AXReader::ReadOutcome menuOutcome;
        AXReader::menuBar(platform, pid, 3000, {}, &menuOutcome);
        EXPECT_EQ(menuOutcome.appMissing, !c.onBus);
    }
}

TEST_F(AXReaderTests, StringAttributesFollowTheValueRules) {
    // Each attribute below except AXHelp gives no value: an empty string, a number, an
    // AXOtherValue and a read that throws. Only a non-empty string survives.
    FakeAXElement& element = m_platform.element("AXStaticText");
    element.attributes["AXTitle"] = std::string();
    element.attributes["AXDescription"] = 3.0;
    element.attributes["AXHelp"] = std::string("Saves the file");
    element.attributes["AXSubrole"] = AXOtherValue{};
    // The fake throws when this attribute is read; the node still comes back, just without a
    // placeholder.
    element.throwing.insert("AXPlaceholderValue");

    // Reading one childless node spends one unit: 10 becomes 9.
    int budget = 10;
    AXNode node = AXReader::node(element, 0, budget);
    EXPECT_EQ(node.role, "AXStaticText");
    EXPECT_FALSE(node.title.has_value());
    EXPECT_FALSE(node.label.has_value());
    EXPECT_FALSE(node.subrole.has_value());
    EXPECT_FALSE(node.placeholder.has_value());
    EXPECT_EQ(node.help, "Saves the file");
    EXPECT_EQ(budget, 9);

    FakeAXElement& roleless = m_platform.element();
    // An element with no AXRole gets an empty role rather than failing; budget is 9 here, so it is
    // not exhausted.
    EXPECT_EQ(AXReader::node(roleless, 0, budget).role, "");
}

TEST_F(AXReaderTests, ValueKeepsEmptyStringsAndSpellsNumbers) {
    // AXValue keeps an empty string, which other string attributes drop, and spells doubles
    // without trailing zeros: 1.0 as "1", 0.5 as "0.5"; a point gives no value. A budget of 1
    // covers the one childless node.
    auto valueOf = [&](AXValue value) {
        FakeAXElement& element = m_platform.element("AXCheckBox");
        element.attributes["AXValue"] = std::move(value);
        int budget = 1;
        return AXReader::node(element, 0, budget).value;
    };
    EXPECT_EQ(valueOf(1.0), "1");
    EXPECT_EQ(valueOf(0.5), "0.5");
    EXPECT_EQ(valueOf(std::string()), "");
    EXPECT_EQ(valueOf(std::string("Draft")), "Draft");
    EXPECT_EQ(valueOf(AXPoint{1, 2}), std::nullopt);
}

TEST_F(AXReaderTests, FrameNeedsAFinitePointAndSize) {
    FakeAXElement& element = m_platform.element();
    element.attributes["AXPosition"] = AXPoint{10, 20};
    // A position alone is not enough; once AXSize is added the frame is x, y, width, height.
    EXPECT_FALSE(AXReader::frame(element).has_value());

    element.attributes["AXSize"] = AXSize{300, 40};
    EXPECT_EQ(AXReader::frame(element), (std::vector<double>{10, 20, 300, 40}));

    // An infinite width rejects the whole frame.
    element.attributes["AXSize"] = AXSize{std::numeric_limits<double>::infinity(), 40};
    EXPECT_FALSE(AXReader::frame(element).has_value());

    // An AXPoint stored under AXSize is refused by its type, even with finite numbers.
    element.attributes["AXSize"] = AXPoint{300, 40};
    EXPECT_FALSE(AXReader::frame(element).has_value());
}

TEST_F(AXReaderTests, ChildrenIgnoresNonArraysAndNullEntries) {
    FakeAXElement& parent = m_platform.element();
    FakeAXElement& child = m_platform.element("AXButton");
    parent.attributes["AXChildren"] = std::string("AXButton");
    // A string where a list is expected gives no children.
    EXPECT_TRUE(AXReader::children(parent, "AXChildren").empty());

    // The null entry is skipped and the element kept; an attribute the element lacks also gives an
    // empty list.
    parent.attributes["AXChildren"] = AXElementList{nullptr, FakeAXPlatform::ref(child)};
    ASSERT_EQ(AXReader::children(parent, "AXChildren").size(), 1u);
    EXPECT_TRUE(AXReader::children(parent, "AXMissing").empty());
}

TEST_F(AXReaderTests, OneBudgetBoundsAllWindowsOfARead) {
    FakeAXElement& first = window("AXWindow", "First", 5);
    FakeAXElement& second = window("AXWindow", "Second", 5);
    FakeAXPlatform::setChildren(app(), {&first, &second}, "AXWindows");

    // The budget runs across windows in order. With 1, the first window's own node spends it and
    // neither window gets children, yet both are returned with their titles.
    auto limited = AXReader::windows(m_platform, pid, 1);
    ASSERT_EQ(limited.size(), 2u);
    EXPECT_TRUE(limited[0].second.children.empty());
    EXPECT_TRUE(limited[1].second.children.empty());
    EXPECT_EQ(limited[1].first, "Second");

    // A budget as low as INT_MIN behaves as an exhausted one: windows kept, no children.
    auto absurd = AXReader::windows(m_platform, pid, std::numeric_limits<int>::min());
    ASSERT_EQ(absurd.size(), 2u);
    EXPECT_TRUE(absurd[1].second.children.empty());

    // With 4, the first window takes itself and 3 of its 5 buttons, leaving 0 for the second
    // window.
    auto shared = AXReader::windows(m_platform, pid, 4);
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].second.children.size(), 3u);
    EXPECT_TRUE(shared[1].second.children.empty());
}

TEST_F(AXReaderTests, NodesAtTheDepthLimitAreReadWithoutChildren) {
    FakeAXElement& root = m_platform.element("AXGroup");
    FakeAXElement* parent = &root;
    // A chain maxDepth + 2 levels deep below the root, each group the only child of the one above.
    for (int depth = 1; depth <= AXReader::maxDepth + 2; ++depth) {
        FakeAXElement& child = m_platform.element("AXGroup");
        FakeAXPlatform::setChildren(*parent, {&child});
        parent = &child;
    }
    int budget = 5000;
    AXNode tree = AXReader::node(root, 0, budget);
    // Depths 0 through maxDepth are read and the node at maxDepth gets no children, giving
    // maxDepth + 1 nodes.
    EXPECT_EQ(countNodes(tree), AXReader::maxDepth + 1);
}

TEST_F(AXReaderTests, CyclicTreesStopAtTheBudget) {
    FakeAXElement& loop = m_platform.element("AXGroup");
    // The element is its own child twice, so the tree never ends; only the budget stops the read,
    // at exactly 3000 nodes with the budget at 0.
    FakeAXPlatform::setChildren(loop, {&loop, &loop});
    int budget = 3000;
    AXNode tree = AXReader::node(loop, 0, budget);
    EXPECT_EQ(countNodes(tree), 3000);
    EXPECT_EQ(budget, 0);
}

// A fake element that asks for the read to stop when its title is read.
class StoppingElement : public FakeAXElement {
  public:
    explicit StoppingElement(std::stop_source& stop) : m_stop(stop) {}
    // Asks for the stop as the node's AXTitle is read and then answers normally, so the node that
    // asked is kept in the result.
    std::optional<AXValue> attribute(const std::string& name) const override {
        if (name == "AXTitle")
            m_stop.request_stop();
        return FakeAXElement::attribute(name);
    }

  private:
    // The stop_source must outlive this element.
    std::stop_source& m_stop;
};

TEST_F(AXReaderTests, AStopEndsTheReadWithWhatWasRead) {
    struct Case {
        std::string name;
        // Where the stop is asked for: the element at this path of child indexes, from the first window.
        std::vector<int> stopAt;
        bool menuBar;
        // The nodes read before the stop, in tree order, and the one that asked for it; no later sibling
        // and no later window.
        int nodes;
    };
    // Each window holds 7 nodes: itself, two groups, four buttons. Stopping at path {1, 0} keeps
    // the window, group 0 and its two buttons, group 1 and the button that asked: 6. The menu bar
    // row reuses the first window as the bar and stops at group 1: bar, group 0, its two buttons,
    // group 1 make 5.
    const std::vector<Case> cases{
        {"at the first window", {}, false, 1},
        {"at a child of the first window", {0}, false, 2},
        {"deep in the first window", {1, 0}, false, 6},
        {"in the menu bar", {1}, true, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAXPlatform platform;
        std::stop_source stop;
        // Two windows of two groups of two buttons each.
        std::vector<FakeAXElement*> windows;
        for (int w = 0; w < 2; ++w) {
            std::vector<int> path;
            // A recursive lambda passed itself; path holds the child indexes from the window down,
            // so only the first window's element at stopAt becomes a StoppingElement. Depth 0 is
            // the window, depth 1 the groups, depth 2 childless leaves.
            auto build = [&](auto& self, int depth) -> FakeAXElement& {
                FakeAXElement& element = w == 0 && path == c.stopAt
                                             ? *platform.adopt(std::make_unique<StoppingElement>(stop))
                                             : platform.element();
                element.attributes["AXRole"] = std::string(depth == 0 ? "AXWindow" : "AXGroup");
                if (depth < 2) {
                    std::vector<FakeAXElement*> children;
                    for (int i = 0; i < 2; ++i) {
                        path.push_back(i);
                        children.push_back(&self(self, depth + 1));
                        path.pop_back();
                    }
                    FakeAXPlatform::setChildren(element, children);
                }
                return element;
            };
            windows.push_back(&build(build, 0));
        }
        int read = 0;
        if (c.menuBar) {
            // The first window's tree serves as the menu bar; menuBar still returns a tree after a
            // stop, which the dereference relies on.
            platform.applications[pid].attributes["AXMenuBar"] = FakeAXPlatform::ref(*windows[0]);
            read = countNodes(*AXReader::menuBar(platform, pid, 3000, stop.get_token()));
        } else {
            FakeAXPlatform::setChildren(platform.applications[pid], windows, "AXWindows");
            for (const auto& [title, tree] : AXReader::windows(platform, pid, 3000, stop.get_token()))
                read += countNodes(tree);
        }
        EXPECT_EQ(read, c.nodes);
    }
}

TEST_F(AXReaderTests, MenuBarIsReadFromAFreshElementWithItsOwnBudget) {
    FakeAXElement& bar = m_platform.element("AXMenuBar");
    FakeAXElement& file = m_platform.element("AXMenuBarItem");
    FakeAXElement& edit = m_platform.element("AXMenuBarItem");
    file.attributes["AXTitle"] = std::string("File");
    FakeAXPlatform::setChildren(bar, {&file, &edit});
    app().attributes["AXMenuBar"] = FakeAXPlatform::ref(bar);

    // A budget of 2 reads the bar and File only; Edit is dropped.
    auto menu = AXReader::menuBar(m_platform, pid, 2);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->children.size(), 1u);
    EXPECT_EQ(menu->children[0].title, "File");
    ASSERT_EQ(m_platform.created.size(), 1u);
    // Unlike the windows read, the menu bar read leaves its application element without a
    // messaging timeout.
    EXPECT_FALSE(m_platform.created[0]->messagingTimeout.has_value());

    // An AXMenuBar that is not an element, or a pid with no applications entry, gives no menu bar.
    app().attributes["AXMenuBar"] = std::string("menu");
    EXPECT_FALSE(AXReader::menuBar(m_platform, pid, 3000).has_value());
    EXPECT_FALSE(AXReader::menuBar(m_platform, pid + 1, 3000).has_value());
}

} // namespace
} // namespace orvel
