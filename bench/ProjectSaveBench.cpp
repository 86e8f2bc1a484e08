// Saving the large app's project (25,000 translations and the English of 50,000 strings recorded, about
// 8 MB of JSON), as every merged batch of a run has the writer do: when the file on disk is still the
// one this process wrote, and when another program touched it since (the same bytes, a new time), so
// that it is read and its bytes compared with those written to see whether it must be kept aside. The
// "addedPeakMB" counter is how far one save raises the process's peak memory above what it held before;
// with the argument 2 the file is another program's, as a window finds it at its start, and was loaded
// before that save: the first save of a run. With the argument 3 each save keeps the file's text for the
// next, as a run's writes do, so that it costs little beside writing the bytes and telling them from
// another program's; the second argument is the number of strings (300,000 make about 50 MB).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench/LargeWorkspace.h"
#include "bench/ProcessUsage.h"
#include "core/FreedMemory.h"
#include "core/OrvelPaths.h"
#include "engine/apps/ProjectText.h"

namespace {

namespace fs = std::filesystem;

void BM_ProjectSave(benchmark::State& state) {
    const bool changedOutside = state.range(0) == 1;
    const bool loadedFromOutside = state.range(0) == 2;
    const bool textKept = state.range(0) == 3;
    char folderPattern[] = "/tmp/orvel-bench-save-XXXXXX";
    const fs::path home = mkdtemp(folderPattern);
    orvel::OrvelPaths::setHomeOverride(home);
    orvel::bench::GeneratedApp generated = orvel::bench::generatedApp(static_cast<int>(state.range(1)));
    generated.project.recordSource(generated.strings, "1.0");
    orvel::TranslatableApp app;
    app.bundleURL = home / "Large.app";
    app.bundleIdentifier = "com.example.Large";
    orvel::ProjectText kept;
    generated.project.save(app, textKept ? &kept : nullptr);
    const fs::path file = orvel::TranslationProject::fileURL(app, "de");
    for (auto _ : state) {
        if (changedOutside) {
            state.PauseTiming();
            // Another program rewrites the file in place: same bytes, a new time.
            std::ofstream(file, std::ios::binary | std::ios::app).flush();
            fs::last_write_time(file, fs::file_time_type::clock::now());
            state.ResumeTiming();
        }
        generated.project.save(app, textKept ? &kept : nullptr);
    }
    // Measured outside the timed loop: resetting the peak costs a walk of the process's pages. What the
    // timed saves freed goes back first, or the allocator would lend it to this save unseen.
    if (loadedFromOutside) {
        const fs::path other = file.parent_path() / "other.tmp";
        fs::copy_file(file, other);
        fs::rename(other, file);
        (void)orvel::TranslationProject::load(app, "de");
    }
    orvel::FreedMemory::release();
    orvel::bench::resetPeak();
    const double before = orvel::bench::residentMegabytes();
    generated.project.save(app, textKept ? &kept : nullptr);
    state.counters["addedPeakMB"] = orvel::bench::peakMegabytes() - before;
    state.counters["MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
    orvel::OrvelPaths::setHomeOverride(std::nullopt);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
BENCHMARK(BM_ProjectSave)
    ->Args({0, orvel::bench::stringCount})
    ->Args({1, orvel::bench::stringCount})
    ->Args({2, orvel::bench::stringCount})
    ->Args({3, orvel::bench::stringCount})
    ->Args({3, 300'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
