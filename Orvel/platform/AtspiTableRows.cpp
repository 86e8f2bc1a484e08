#include "Orvel/platform/AtspiTableRows.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <map>

#include "Orvel/platform/AtspiFacts.h"
#include "Orvel/platform/AtspiMessages.h"
#include "Orvel/platform/AtspiPlacement.h"

namespace orvel::AtspiTableRows {
namespace {

using AtspiCalls::GObjectPtr;

constexpr const char* tableInterface = "org.a11y.atspi.Table";
// As many children as the reader takes from any one element.
constexpr std::size_t maxChildren = 5000;

DBusMessagePtr askOne(AtspiExchange& exchange, AtspiExchange::Question question) {
    std::vector<AtspiExchange::Question> questions;
    questions.push_back(std::move(question));
    return std::move(exchange.ask(std::move(questions)).front());
}

std::optional<int> number(DBusMessage* reply, bool isProperty) {
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply, isProperty, iter))
        return std::nullopt;
    return AtspiMessages::basic<dbus_int32_t>(iter, DBUS_TYPE_INT32);
}

GObjectPtr<AtspiAccessible> element(DBusMessage* reply, AtspiAccessible* owner) {
    DBusMessageIter iter;
    if (!AtspiMessages::firstArgument(reply, false, iter))
        return nullptr;
    return GObjectPtr<AtspiAccessible>(AtspiMessages::reference(iter, owner->parent.app));
}

class Table {
  public:
    Table(AtspiExchange& exchange, AtspiAccessible* table) : m_exchange(exchange), m_table(table) {}

    std::optional<int> count(const char* name) {
        return number(askOne(m_exchange, AtspiMessages::property(m_table, tableInterface, name)).get(), true);
    }

    std::optional<int> index(int row, int column) {
        return number(
            askOne(m_exchange, AtspiMessages::method(m_table, tableInterface, "GetIndexAt", {row, column}))
                .get(),
            false);
    }

    // Where the cell lies on screen.
    std::optional<AtspiRect> extents(int row, int column) {
        const GObjectPtr<AtspiAccessible> cell =
            element(askOne(m_exchange,
                           AtspiMessages::method(m_table, tableInterface, "GetAccessibleAt", {row, column}))
                        .get(),
                    m_table);
        if (!cell)
            return std::nullopt;
        constexpr std::array<AtspiFacts::Question, 1> where{AtspiFacts::Question::extents};
        std::vector<AtspiFacts::Facts> facts;
        AtspiFacts::read({cell.get()}, where, {.children = 0, .textCharacters = 0}, m_exchange, facts);
        return facts.front().extents;
    }

    // The row of the cell at the screen point, asked of the toolkit's own hit test.
    std::optional<int> rowAt(int x, int y) {
        AtspiExchange::Question atPoint =
            AtspiMessages::method(m_table, "org.a11y.atspi.Component", "GetAccessibleAtPoint");
        const dbus_uint32_t screen = ATSPI_COORD_TYPE_SCREEN;
        if (!atPoint.message ||
            !dbus_message_append_args(atPoint.message.get(), DBUS_TYPE_INT32, &x, DBUS_TYPE_INT32, &y,
                                      DBUS_TYPE_UINT32, &screen, DBUS_TYPE_INVALID))
            return std::nullopt;
        const GObjectPtr<AtspiAccessible> cell =
            element(askOne(m_exchange, std::move(atPoint)).get(), m_table);
        if (!cell)
            return std::nullopt;
        const std::optional<int> index =
            number(askOne(m_exchange, AtspiMessages::method(cell.get(), AtspiMessages::accessibleInterface,
                                                            "GetIndexInParent"))
                       .get(),
                   false);
        if (!index || *index < 0)
            return std::nullopt;
        const std::optional<int> row = number(
            askOne(m_exchange, AtspiMessages::method(m_table, tableInterface, "GetRowAtIndex", {*index}))
                .get(),
            false);
        if (!row || *row < 0)
            return std::nullopt;
        return row;
    }

  private:
    AtspiExchange& m_exchange;
    AtspiAccessible* m_table;
};

// A row that reports no place is not in screen order (AtspiPlacement::placed): GTK 3 answers a row
// outside the view at the lowest 32-bit point, above the view and below it alike, and Qt answers a hidden
// row at 0, 0 with no size.
using AtspiPlacement::placed;

// Where rows lie, as far as the search asked: the placed ones are in screen order, the rest are skipped.
class PlacedRows {
  public:
    struct Found {
        int row;
        AtspiRect extents;
    };

    explicit PlacedRows(const RowExtents& extentsOf) : m_extentsOf(extentsOf) {}

    // The placed row of [low, high) nearest to `middle`; nothing when there is none. False when a row
    // could not be read, or the search ran out of looks.
    bool nearest(int middle, int low, int high, std::optional<Found>& found) {
        found.reset();
        // Looks at middle, middle - 1, middle + 1, middle - 2, ... within [low, high).
        for (long long distance = 0; middle - distance >= low || middle + distance < high; ++distance) {
            const std::array<long long, 2> sides{middle - distance, middle + distance};
            for (std::size_t side = 0; side < (distance == 0 ? 1U : 2U); ++side) {
                const long long row = sides[side];
                if (row < low || row >= high)
                    continue;
                const std::optional<AtspiRect> extents = look(static_cast<int>(row));
                if (!extents)
                    return false;
                if (placed(*extents)) {
                    m_anyPlaced = true;
                    found = Found{static_cast<int>(row), *extents};
                    return true;
                }
            }
        }
        return true;
    }

    bool anyPlaced() const { return m_anyPlaced; }

  private:
    // Rows reported unplaced cost a look each: beyond this the rows are found at the viewport's edges.
    static constexpr int maxLooks = 2048;

    // Where the row lies, asked once however often the searches pass it; nothing when it cannot be read or
    // the looks are spent.
    std::optional<AtspiRect> look(int row) {
        if (const auto seen = m_seen.find(row); seen != m_seen.end())
            return seen->second;
        if (++m_looks > maxLooks)
            return std::nullopt;
        return m_seen[row] = m_extentsOf(row);
    }

    const RowExtents& m_extentsOf;
    std::map<int, std::optional<AtspiRect>> m_seen;
    int m_looks = 0;
    bool m_anyPlaced = false;
};

struct Boundary {
    // The first placed row for which `after` holds, or the row count when none does.
    int firstAfter;
    // The last placed row for which it does not.
    std::optional<int> lastBefore;
};

// Where `after` turns true among the placed rows of [0, rows), they being in screen order: false up to
// some placed row and true from there on. Nothing when a row cannot be read or the search takes too long.
std::optional<Boundary> boundary(int rows, PlacedRows& placedRows,
                                 const std::function<bool(const AtspiRect&)>& after) {
    // Placed rows below `low` are known not to satisfy `after`, `high` is the row count or a placed row
    // that does.
    int low = 0;
    int high = rows;
    std::optional<int> lastBefore;
    while (low < high) {
        std::optional<PlacedRows::Found> found;
        if (!placedRows.nearest(low + (high - low) / 2, low, high, found))
            return std::nullopt;
        if (!found)
            break;
        if (after(found->extents)) {
            high = found->row;
        } else {
            lastBefore = found->row;
            low = found->row + 1;
        }
    }
    return Boundary{high, lastBefore};
}

// The rows crossing the viewport, searched among the rows that tell where they lie.
std::optional<std::pair<int, int>> rowsInOrder(int rows, const RowExtents& extentsOf,
                                               const AtspiRect& visible) {
    // Sums of 32-bit coordinates do not fit in 32 bits.
    using Wide = long long;
    const Wide top = visible.y;
    const Wide bottom = top + visible.height;
    PlacedRows placedRows(extentsOf);
    // Rows above the viewport end above its top; rows below begin below its bottom.
    const std::optional<Boundary> first =
        boundary(rows, placedRows, [&](const AtspiRect& row) { return Wide{row.y} + row.height > top; });
    if (!first)
        return std::nullopt;
    const std::optional<Boundary> end =
        boundary(rows, placedRows, [&](const AtspiRect& row) { return Wide{row.y} >= bottom; });
    // A table none of whose rows has a place cannot tell which of them show.
    if (!end || !placedRows.anyPlaced())
        return std::nullopt;
    // Unplaced rows after the last one that crosses show nothing, and are not asked about.
    const int last = end->lastBefore ? *end->lastBefore + 1 : first->firstAfter;
    return std::pair{first->firstAfter, std::max(first->firstAfter, last)};
}

// The rows at the viewport's top and bottom edges, each the first found by point from that edge inwards
// (a header may lie over the top).
std::optional<std::pair<int, int>> rowsAtEdges(int rows, const RowAt& rowAt, const AtspiRect& visible) {
    constexpr int probes = 16;
    const int step = std::max(1, visible.height / probes);
    std::optional<int> first;
    std::optional<int> last;
    for (int i = 0; i < probes && !first && i * step < visible.height; ++i)
        first = rowAt(visible.y + i * step);
    for (int i = 0; i < probes && !last && i * step < visible.height; ++i)
        last = rowAt(visible.y + visible.height - 1 - i * step);
    if (!first || !last || *first >= rows || *last < *first)
        return std::nullopt;
    return std::pair{*first, std::min(rows, *last + 1)};
}

// The first and last columns whose cells answer with an index; a toolkit may answer a hidden column's with
// an error.
using Columns = std::pair<int, int>;

// Columns are tried from each side up to this many: a table of absurdly many unanswering columns is given
// up.
constexpr int maxColumnTries = 64;

std::optional<int> cellIndex(const Cells& cells, int row, int column) {
    const std::optional<int> index = cells.index(row, column);
    if (!index || *index < 0)
        return std::nullopt;
    return index;
}

std::optional<Columns> answeringColumns(const Cells& cells) {
    std::optional<int> first;
    for (int column = 0; column < cells.columns && column < maxColumnTries && !first; ++column)
        if (cellIndex(cells, 0, column))
            first = column;
    if (!first)
        return std::nullopt;
    int last = *first;
    for (int column = cells.columns - 1; column > *first && cells.columns - column <= maxColumnTries;
         --column)
        if (cellIndex(cells, 0, column)) {
            last = column;
            break;
        }
    return Columns{*first, last};
}

// The column whose cells tell where the rows lie: the first that places its cell of the first row (Qt places
// a hidden column's cells nowhere), else the first that answers (GTK 3 places no cell of a row scrolled
// away).
int placingColumn(const Cells& cells, const Columns& answering) {
    for (int column = answering.first;
         column <= answering.second && column - answering.first < maxColumnTries; ++column)
        if (const std::optional<AtspiRect> extents = cells.extents(0, column); extents && placed(*extents))
            return column;
    return answering.first;
}

// Where the row's children begin and end among the table's, as far as its answering columns tell: its cells
// lie side by side, those of unanswering columns included.
std::optional<int> rowStart(const Cells& cells, const Columns& answering, int row) {
    for (int column = answering.first;
         column <= answering.second && column - answering.first < maxColumnTries; ++column)
        if (const std::optional<int> index = cellIndex(cells, row, column))
            return *index - column;
    return std::nullopt;
}

std::optional<int> rowEnd(const Cells& cells, const Columns& answering, int row) {
    for (int column = answering.second;
         column >= answering.first && answering.second - column < maxColumnTries; --column)
        if (const std::optional<int> index = cellIndex(cells, row, column))
            return static_cast<int>(
                std::min<long long>(std::numeric_limits<int>::max(),
                                    static_cast<long long>(*index) + cells.columns - 1 - column));
    return std::nullopt;
}

} // namespace

std::optional<std::pair<int, int>> rowsCrossing(int rows, const RowExtents& extentsOf,
                                                const AtspiRect& visible, const RowAt& rowAt) {
    if (auto crossing = rowsInOrder(rows, extentsOf, visible))
        return crossing;
    // Too few rows tell where they lie: the toolkit is asked which rows lie at the viewport's edges.
    if (rowAt)
        return rowsAtEdges(rows, rowAt, visible);
    return std::nullopt;
}

ShowingChildren showingIndices(const Cells& cells, const AtspiRect& visible) {
    if (cells.rows <= 0 || cells.columns <= 0 ||
        static_cast<long long>(cells.rows) * cells.columns < fewCells)
        return {};
    // A large table is never asked for all of its children: what cannot be placed is left out, and said so.
    ShowingChildren unplaced{.indices = std::vector<int>{}, .partial = true};
    const std::optional<Columns> answering = answeringColumns(cells);
    if (!answering)
        return unplaced;
    const int columns = cells.columns;
    const std::optional<int> firstCell = rowStart(cells, *answering, 0);
    if (!firstCell)
        return unplaced;
    int secondRow = *firstCell + columns;
    if (cells.rows > 1) {
        const std::optional<int> listed = rowStart(cells, *answering, 1);
        if (!listed)
            return unplaced;
        secondRow = *listed;
    }
    // The children of a row besides its cells (a row header) come before them.
    const int extras = static_cast<int>(std::clamp<long long>(
        static_cast<long long>(secondRow) - *firstCell - columns, 0, static_cast<long long>(maxChildren)));
    std::vector<int> out;
    // An app that answers absurd indices still gets no more questions than a view's children may number.
    for (int i = 0; i < *firstCell - extras && out.size() < maxChildren; ++i)
        out.push_back(i);
    unplaced.indices = out;
    const int placing = placingColumn(cells, *answering);
    const std::optional<std::pair<int, int>> crossing = rowsCrossing(
        cells.rows, [&](int row) { return cells.extents(row, placing); }, visible, cells.rowAt);
    if (!crossing)
        return unplaced;
    if (crossing->first < crossing->second) {
        const std::optional<int> from = rowStart(cells, *answering, crossing->first);
        const std::optional<int> to = rowEnd(cells, *answering, crossing->second - 1);
        if (!from || !to)
            return unplaced;
        long long i = std::max(0LL, static_cast<long long>(*from) - extras);
        for (; i <= *to && out.size() < maxChildren; ++i)
            out.push_back(static_cast<int>(i));
        // Rows hidden among the showing ones take no room on screen, but a place among the children.
        if (i <= *to)
            return {.indices = std::move(out), .partial = true};
    }
    return {.indices = std::move(out)};
}

ShowingChildren showingIndices(AtspiExchange& exchange, AtspiAccessible* table, const AtspiRect& visible) {
    Table view(exchange, table);
    // Left of the middle, clear of an expander's edge, within the first column.
    const int probeX = visible.x + std::min(visible.width / 2, 16);
    return showingIndices(Cells{.rows = view.count("NRows").value_or(0),
                                .columns = view.count("NColumns").value_or(0),
                                .index = [&](int row, int column) { return view.index(row, column); },
                                .extents = [&](int row, int column) { return view.extents(row, column); },
                                .rowAt = [&](int y) { return view.rowAt(probeX, y); }},
                          visible);
}

std::vector<GObjectPtr<AtspiAccessible>> childrenAt(AtspiExchange& exchange, AtspiAccessible* parent,
                                                    const std::vector<int>& indices) {
    std::vector<AtspiExchange::Question> questions;
    for (int index : indices)
        questions.push_back(
            AtspiMessages::method(parent, AtspiMessages::accessibleInterface, "GetChildAtIndex", {index}));
    std::vector<GObjectPtr<AtspiAccessible>> out;
    exchange.ask(std::move(questions), [&](std::size_t, DBusMessage* reply) {
        if (auto child = element(reply, parent))
            out.push_back(std::move(child));
    });
    return out;
}

} // namespace orvel::AtspiTableRows
