// Counting the strings an app update left to translate in a project the window does not hold: the large
// app's project (50,000 strings recorded, half of them translated) against strings of which a tenth
// were reworded and a thousand are new. Read whole, as a workspace reads it (0), and with only what the
// comparison reads (1). "addedPeakMB" is how far one count raises the process's peak memory above what
// it held before; "count" the strings found, the same for both readings.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LargeWorkspace.h"
#include "bench/ProcessUsage.h"
#include "core/FreedMemory.h"
#include "core/OrvelPaths.h"
#include "engine/apps/StringChanges.h"

namespace {

namespace fs = std::filesystem;
using Kept = orvel::TranslationProject::Kept;

std::size_t pendingCount(const orvel::TranslatableApp& app, const std::vector<orvel::SourceString>& strings,
                         Kept kept) {
    const orvel::TranslationProject project = orvel::TranslationProject::load(app, "de", kept);
    return orvel::StringChanges::compute(project, strings).toTranslate().size();
}

void BM_PendingCount(benchmark::State& state) {
    const Kept kept = state.range(0) != 0 ? Kept::compared : Kept::all;
    char folderPattern[] = "/tmp/orvel-bench-count-XXXXXX";
    const fs::path home = mkdtemp(folderPattern);
    orvel::OrvelPaths::setHomeOverride(home);
    std::vector<orvel::SourceString> strings;
    orvel::TranslatableApp app;
    app.bundleURL = home / "Large.app";
    app.bundleIdentifier = "com.example.Large";
    {
        orvel::bench::GeneratedApp generated = orvel::bench::generatedApp();
        generated.project.recordSource(generated.strings, "1.0");
        generated.project.save(app);
        strings = std::move(generated.strings);
    }
    for (std::size_t i = 0; i < strings.size(); i += 10)
        strings[i].text += " again";
    for (int i = 0; i < 1000; ++i) {
        orvel::SourceString added = strings[static_cast<std::size_t>(i)];
        added.key += ".new";
        added.text = "New " + std::to_string(i);
        strings.push_back(std::move(added));
    }
    std::size_t count = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(count = pendingCount(app, strings, kept));
    // Measured outside the timed loop, after what the timed counts freed went back.
    orvel::FreedMemory::release();
    orvel::bench::resetPeak();
    const double before = orvel::bench::residentMegabytes();
    pendingCount(app, strings, kept);
    state.counters["addedPeakMB"] = orvel::bench::peakMegabytes() - before;
    state.counters["count"] = static_cast<double>(count);
    state.counters["fileMB"] =
        static_cast<double>(fs::file_size(orvel::TranslationProject::fileURL(app, "de"))) / 1e6;
    orvel::OrvelPaths::setHomeOverride(std::nullopt);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
BENCHMARK(BM_PendingCount)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
