// The strings table of a large app: the rows read again and the first screenful drawn, as after a
// change of language or filter, and one keystroke in the filter field, which must stay under a frame
// (16 ms); and a whole comparison of the changes landing while the changed strings are shown.

#include "Orvel/views/StringsTable.h"
#include "Orvel/views/StringsTableModel.h"
#include "bench/LargeWorkspace.h"

#include <QImage>

#include <algorithm>
#include <utility>

#include <benchmark/benchmark.h>

namespace {

using orvel::bench::fixture;

// The table at a window's size, drawn into an image as a screen would show it.
struct DrawnTable {
    DrawnTable() : table(*fixture().workspace), image(1000, 700, QImage::Format_ARGB32_Premultiplied) {
        table.resize(image.size());
        table.setAttribute(Qt::WA_DontShowOnScreen);
        table.show();
    }
    int draw() {
        table.render(&image);
        return table.rows()->rowCount();
    }
    orvel::StringsTable table;
    QImage image;
};

void BM_StringsTableResetAndFirstPaint(benchmark::State& state) {
    auto& workspace = *fixture().workspace;
    DrawnTable drawn;
    bool flip = false;
    for (auto _ : state) {
        // Each switch reads all rows again.
        workspace.setFilter((flip = !flip) ? orvel::WorkspaceFilter::untranslated
                                           : orvel::WorkspaceFilter::all);
        benchmark::DoNotOptimize(drawn.draw());
    }
    workspace.setFilter(orvel::WorkspaceFilter::all);
}
BENCHMARK(BM_StringsTableResetAndFirstPaint)->Unit(benchmark::kMillisecond);

void BM_StringsTableFilterKeystroke(benchmark::State& state) {
    auto& workspace = *fixture().workspace;
    DrawnTable drawn;
    const std::vector<std::string> typed{"o", "op", "ope", "open", "ope", "op"};
    workspace.setSearch("x");
    drawn.draw();
    std::size_t next = 0;
    for (auto _ : state) {
        workspace.setSearch(typed[next++ % typed.size()]);
        benchmark::DoNotOptimize(drawn.draw());
    }
    workspace.setSearch("");
}
BENCHMARK(BM_StringsTableFilterKeystroke)->Unit(benchmark::kMillisecond);

// Every fifth string added by an update, and the same with `differing` of them swapped for their
// neighbours, spread through the list, in turn.
std::pair<orvel::StringChanges, orvel::StringChanges> changesDiffering(const orvel::Workspace& workspace,
                                                                       std::size_t differing) {
    const std::vector<orvel::SourceString>& strings = workspace.strings();
    const std::size_t spacing =
        std::max<std::size_t>(1, strings.size() / 5 / std::max<std::size_t>(differing, 1));
    std::pair<orvel::StringChanges, orvel::StringChanges> both;
    for (std::size_t row = 0; row + 1 < strings.size(); row += 5) {
        both.first.added.push_back(strings[row]);
        const bool swapped = differing > 0 && (row / 5) % spacing == 0;
        both.second.added.push_back(strings[swapped ? row + 1 : row]);
    }
    return both;
}

void BM_StringsTableWholeComparisonLands(benchmark::State& state) {
    auto& workspace = *fixture().workspace;
    DrawnTable drawn;
    const auto [first, second] = changesDiffering(workspace, static_cast<std::size_t>(state.range(0)));
    workspace.setChanges(first);
    workspace.setFilter(orvel::WorkspaceFilter::changed);
    // One row chosen, or every row (Ctrl+A).
    orvel::Workspace::Selection chosen{workspace.visibleStrings().at(3)->id()};
    if (state.range(1) != 0)
        for (const orvel::SourceString* row : workspace.visibleStrings())
            chosen.insert(row->id());
    workspace.setSelection(chosen);
    drawn.draw();
    bool flip = false;
    for (auto _ : state) {
        workspace.setChanges((flip = !flip) ? second : first);
        benchmark::DoNotOptimize(drawn.draw());
    }
    state.counters["chosen"] = static_cast<double>(drawn.table.selectionModel()->selectedRows().size());
    workspace.setSelection({});
    workspace.setFilter(orvel::WorkspaceFilter::all);
    workspace.setChanges({});
}
BENCHMARK(BM_StringsTableWholeComparisonLands)
    ->ArgsProduct({{0, 30, 300, 3000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
