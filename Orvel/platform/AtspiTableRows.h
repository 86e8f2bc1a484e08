#pragma once
// Which children of a table or list can show, found from the rows its viewport crosses instead of by
// asking about every child: a table of thousands of rows shows a few, and asking about all of them would
// cost the app seconds and the read its time. Callers hold atspiLock().

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <atspi/atspi.h>

#include "Orvel/platform/AtspiCalls.h"
#include "Orvel/platform/AtspiExchange.h"

namespace orvel::AtspiTableRows {

// Below this many cells every child is simply looked at.
inline constexpr int fewCells = 256;

// Where a row lies on screen; nothing when it cannot be placed.
using RowExtents = std::function<std::optional<AtspiRect>(int row)>;

// The row of the cell at a screen height within the viewport, by the toolkit's own hit test; nothing
// where no cell lies.
using RowAt = std::function<std::optional<int>(int y)>;

// The rows [first, end) of a table of `rows` rows that cross `visible`: from the first placed row that
// crosses it to the last. Rows that report no place (hidden, or scrolled away in a toolkit that does not
// say where) are skipped: only placed rows are in screen order. When too many rows report no place to be
// skipped, or a row cannot be read, the rows at the viewport's edges are asked of `rowAt`. Nothing when
// that finds none either. Apps may report rows anywhere in the 32-bit range.
std::optional<std::pair<int, int>> rowsCrossing(int rows, const RowExtents& extentsOf,
                                                const AtspiRect& visible, const RowAt& rowAt = {});

struct ShowingChildren {
    // In order: the children before its first cell (headers) and those of the rows that cross the
    // visible area, with each row's own children that come before its cells. Nothing when the table is
    // small or tells no rows; then all of its children are to be looked at.
    std::optional<std::vector<int>> indices;
    // The table is large, but where its rows lie could not be found (`indices` hold only what comes
    // before its cells), or more of its children lie among the showing rows than a read takes: the read
    // of the table is not whole.
    bool partial = false;
};

// What a table of `rows` by `columns` answers of its cells. `index` and `extents` give nothing where the
// cell gives no answer or an error, as a toolkit may for a column it hides.
struct Cells {
    int rows = 0;
    int columns = 0;
    std::function<std::optional<int>(int row, int column)> index;
    std::function<std::optional<AtspiRect>(int row, int column)> extents;
    RowAt rowAt;
};

// The children of a table whose cells answer as `cells` that may show within `visible`. Cells that do not
// answer are skipped: the rows are found from the columns that do.
ShowingChildren showingIndices(const Cells& cells, const AtspiRect& visible);

// The same, asked of `table` (which has the Table interface).
ShowingChildren showingIndices(AtspiExchange& exchange, AtspiAccessible* table, const AtspiRect& visible);

// The children of `parent` at `indices`, asked for together; those that cannot be read are left out.
std::vector<AtspiCalls::GObjectPtr<AtspiAccessible>>
childrenAt(AtspiExchange& exchange, AtspiAccessible* parent, const std::vector<int>& indices);

} // namespace orvel::AtspiTableRows
