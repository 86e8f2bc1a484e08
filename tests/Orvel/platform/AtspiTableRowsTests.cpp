// The search for the rows a table's viewport crosses, on rows placed as apps report them, and what an
// element's place tells of whether it shows.

#include <climits>
#include <functional>
#include <numeric>
#include <optional>

#include <gtest/gtest.h>

#include "Orvel/platform/AtspiPlacement.h"
#include "Orvel/platform/AtspiTableRows.h"

namespace orvel {
namespace {

TEST(AtspiTableRowsTests, TheRowsAViewportCrossesAreFoundWhereverTheAppPlacesThem) {
    struct Case {
        std::string name;
        int rows;
        AtspiTableRows::RowExtents extentsOf;
        AtspiRect visible;
        std::optional<std::pair<int, int>> crossing;
        // The toolkit's hit test; none when it has none.
        AtspiTableRows::RowAt rowAt = {};
    };
    auto evenRows = [](int height) {
        return [height](int row) -> std::optional<AtspiRect> {
            return AtspiRect{.x = 0, .y = row * height, .width = 100, .height = height};
        };
    };
    // A table of a billion rows whose far rows the app reports at the end of the 32-bit range.
    auto clampedRows = [](int row) -> std::optional<AtspiRect> {
        const long long y = std::min<long long>(30LL * row, INT_MAX - 20);
        return AtspiRect{.x = 0, .y = static_cast<int>(y), .width = 100, .height = 30};
    };
    // GTK 3 answers every row outside the view at the lowest 32-bit point, above and below alike: here
    // rows 100 to 114 show, from the top of the viewport down.
    auto gtk3Rows = [](int row) -> std::optional<AtspiRect> {
        if (row < 100 || row >= 115)
            return AtspiRect{.x = INT_MIN, .y = INT_MIN, .width = 100, .height = 24};
        return AtspiRect{.x = 0, .y = 100 + (row - 100) * 24, .width = 100, .height = 24};
    };
    // Qt answers a hidden row at 0, 0 with no size; the rows shown close up.
    auto qtRows = [](std::function<bool(int)> hidden, int scrolled) {
        return [hidden, scrolled](int row) -> std::optional<AtspiRect> {
            if (hidden(row))
                return AtspiRect{.x = 0, .y = 0, .width = 0, .height = 0};
            int shownBefore = 0;
            for (int earlier = 0; earlier < row; ++earlier)
                shownBefore += hidden(earlier) ? 0 : 1;
            return AtspiRect{.x = 0, .y = 100 + (shownBefore - scrolled) * 24, .width = 100, .height = 24};
        };
    };
    const std::vector<Case> cases{
        {"GTK 3 rows outside the view at the lowest point",
         300,
         gtk3Rows,
         {0, 100, 100, 360},
         std::pair{100, 115}},
        {"Qt rows 500 to 999 hidden, the view at the end",
         1000,
         qtRows([](int row) { return row >= 500; }, 490),
         {0, 100, 100, 240},
         std::pair{490, 500}},
        {"Qt every odd row hidden",
         1000,
         qtRows([](int row) { return row % 2 == 1; }, 0),
         {0, 100, 100, 240},
         std::pair{0, 19}},
        {"a long GTK 3 list scrolled far down, its rows found at the viewport's edges",
         100'000,
         [](int row) -> std::optional<AtspiRect> {
             if (row < 90'000 || row >= 90'011)
                 return AtspiRect{.x = INT_MIN, .y = INT_MIN, .width = 100, .height = 24};
             return AtspiRect{.x = 0, .y = 120 + (row - 90'000) * 24, .width = 100, .height = 24};
         },
         {0, 100, 100, 260},
         std::pair{90'000, 90'010},
         // A header over the top 20 points.
         [](int y) -> std::optional<int> {
             if (y < 120 || y >= 120 + 11 * 24)
                 return std::nullopt;
             return 90'000 + (y - 120) / 24;
         }},
        {"no row with a place",
         600,
         [](int) -> std::optional<AtspiRect> {
             return AtspiRect{.x = INT_MIN, .y = INT_MIN, .width = 100, .height = 24};
         },
         {0, 100, 100, 240},
         std::nullopt},
        {"rows in the middle of the viewport", 600, evenRows(24), {0, 100, 100, 100}, std::pair{4, 9}},
        {"a viewport below every row", 10, evenRows(24), {0, 1000, 100, 100}, std::pair{10, 10}},
        {"rows at the end of the 32-bit range",
         1'000'000'000,
         clampedRows,
         {0, 0, 100, 300},
         std::pair{0, 10}},
        {"a viewport at the end of the 32-bit range",
         1'000'000'000,
         clampedRows,
         {0, INT_MAX - 100, 100, 100},
         std::pair{71'582'784, 1'000'000'000}},
        {"a row that cannot be placed",
         600,
         [](int row) -> std::optional<AtspiRect> {
             if (row == 300)
                 return std::nullopt;
             return AtspiRect{.x = 0, .y = row * 24, .width = 100, .height = 24};
         },
         {0, 100, 100, 100},
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtspiTableRows::rowsCrossing(c.rows, c.extentsOf, c.visible, c.rowAt), c.crossing);
    }
}

// A tree of 300 rows of five cells under headers, 34 showing, whose columns answer ('a'), answer with an
// error
// ('e') or lie nowhere ('u'), as toolkits answer for hidden ones: what shows is found from what answers.
TEST(AtspiTableRowsTests, TheShowingChildrenAreFoundFromTheColumnsThatAnswer) {
    std::vector<int> shown(5 + 34 * 5);
    std::iota(shown.begin(), shown.end(), 0);
    const std::vector<std::pair<std::string, AtspiTableRows::ShowingChildren>> cases{
        {"aaaaa", {shown, false}},
        {"eaaea", {shown, false}},
        {"uaaua", {shown, false}},
        {"eeeee", {std::vector<int>{}, true}}};
    for (const auto& [columns, showing] : cases) {
        const AtspiTableRows::Cells cells{
            .rows = 300,
            .columns = 5,
            .index = [&](int row, int column) -> std::optional<int> {
                return columns[column] == 'e' ? std::nullopt : std::optional(5 + row * 5 + column);
            },
            .extents = [&](int row, int column) -> std::optional<AtspiRect> {
                if (columns[column] == 'e')
                    return std::nullopt;
                const bool nowhere = columns[column] == 'u';
                return AtspiRect{
                    .x = 0, .y = nowhere ? 0 : 22 + row * 17, .width = nowhere ? 0 : 100, .height = 17};
            },
            .rowAt = {}};
        const auto found =
            AtspiTableRows::showingIndices(cells, {.x = 0, .y = 0, .width = 500, .height = 600});
        EXPECT_EQ(found.indices, showing.indices) << columns;
        EXPECT_EQ(found.partial, showing.partial) << columns;
    }
}

// An element is on screen only where the toolkit shows it and enough of its area to hold a text lies in
// what its window and the panes around it let show; one placed nowhere holds at most what is.
TEST(AtspiPlacementTests, AnElementIsOnScreenOnlyWhereItsAreaMeetsTheVisibleArea) {
    using AtspiPlacement::Presence;
    struct Case {
        std::string name;
        AtspiPlacement::Look look;
        Presence presence;
    };
    // A pane of 150 points high inside its window.
    const AtspiRect pane{.x = 0, .y = 0, .width = 160, .height = 150};
    const std::vector<Case> cases{
        {"partly inside the pane", {true, true, AtspiRect{0, 140, 160, 19}}, Presence::onScreen},
        {"scrolled below the pane", {true, true, AtspiRect{0, 400, 160, 19}}, Presence::hidden},
        {"just below the pane's edge", {true, true, AtspiRect{0, 150, 160, 19}}, Presence::hidden},
        {"just right of the pane's edge", {true, true, AtspiRect{160, 0, 40, 19}}, Presence::hidden},
        {"a pixel of its height inside the pane", {true, true, AtspiRect{0, 149, 160, 19}}, Presence::hidden},
        {"half a line of its height inside", {true, true, AtspiRect{0, 142, 160, 19}}, Presence::onScreen},
        {"at the lowest point on one axis",
         {true, true, AtspiRect{INT_MIN, 40, 100, 20}},
         Presence::unplaced},
        // Nor does it make a parent placed nowhere hold what shows.
        {"placed but not shown", {false, true, AtspiRect{0, 0, 160, 19}}, Presence::hidden},
        {"at the lowest point, as GTK 3 places a row outside its view",
         {true, true, AtspiRect{INT_MIN, INT_MIN, 100, 20}},
         Presence::unplaced},
        {"of no size", {true, true, AtspiRect{-1, -1, -1, -1}}, Presence::unplaced},
        {"visible at the lowest point, as a scrolled GTK 3 viewport",
         {false, true, AtspiRect{INT_MIN, INT_MIN, 160, 150}},
         Presence::unplaced},
        {"without extents", {true, true, std::nullopt}, Presence::unplaced},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AtspiPlacement::presence(c.look, pane, false), c.presence) << c.name;
}

} // namespace
} // namespace orvel
