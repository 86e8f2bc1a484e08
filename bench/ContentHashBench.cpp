// What telling a project file from another program's version adds to a save of a large project (about
// 45 MB of JSON): hashing the bytes as they are written, and, before the next save replaces the file,
// comparing it with what was written. The comparison reads and hashes the file only when its stamp
// cannot tell, which after a save of this size is when the disk took its bytes within a tick of the file
// system's clock; "readMB" is what it read per comparison.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/LargeWorkspace.h"
#include "core/ContentHash.h"
#include "core/OpenFolder.h"
#include "core/OrvelPaths.h"
#include "core/WrittenFiles.h"

namespace {

namespace fs = std::filesystem;

constexpr int largeProject = 300'000;

void BM_ContentHash(benchmark::State& state) {
    const std::string bytes = orvel::bench::generatedApp(largeProject).project.encoded();
    constexpr std::size_t piece = 64 * 1024;
    for (auto _ : state) {
        orvel::ContentHash hash;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
            hash.add(std::string_view(bytes).substr(at, piece));
        benchmark::DoNotOptimize(hash.value());
    }
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ContentHash)->Unit(benchmark::kMillisecond);

void BM_CompareAfterSave(benchmark::State& state) {
    char folderPattern[] = "/tmp/orvel-bench-compare-XXXXXX";
    const fs::path home = mkdtemp(folderPattern);
    orvel::OrvelPaths::setHomeOverride(home);
    const orvel::TranslationProject project = orvel::bench::generatedApp(largeProject).project;
    orvel::TranslatableApp app;
    app.bundleURL = home / "Large.app";
    app.bundleIdentifier = "com.example.Large";
    const fs::path file = orvel::TranslationProject::fileURL(app, "de");
    double read = 0;
    for (auto _ : state) {
        state.PauseTiming();
        project.save(app);
        state.ResumeTiming();
        const auto found = orvel::WrittenFiles::compare(file, [&] {
            const orvel::OpenFolder folder = orvel::OpenFolder::open(file.parent_path());
            orvel::ContentHash hash;
            folder.readFileInPieces(file.filename(), [&](std::string_view piece) {
                read += static_cast<double>(piece.size());
                hash.add(piece);
            });
            return std::optional(hash.value());
        });
        benchmark::DoNotOptimize(found.since);
    }
    state.counters["readMB"] = read / 1e6 / static_cast<double>(state.iterations());
    orvel::OrvelPaths::setHomeOverride(std::nullopt);
    std::error_code ignored;
    fs::remove_all(home, ignored);
}
BENCHMARK(BM_CompareAfterSave)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
