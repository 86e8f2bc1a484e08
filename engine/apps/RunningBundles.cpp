/*
 * Lists the app bundles behind running processes, found through a process folder whose numeric
 * entries each hold an `exe` link. applications reads each such link and keeps the processes whose
 * executable sits in a bundle's Contents/MacOS folder and whose start time ProcessStat gives. It
 * orders them oldest first, and list keeps just their bundle paths in that order, one per process.
 */
#include "engine/apps/RunningBundles.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

#include "core/Numbers.h"
#include "core/ProcessStat.h"

namespace orvel::RunningBundles {
namespace {

namespace fs = std::filesystem;

struct Process {
    std::uint64_t startTime;
    std::uint64_t pid;
    fs::path bundle;
};

std::optional<std::uint64_t> number(std::string_view text) {
    return parseNumber<std::uint64_t>(text);
}

} // namespace

std::optional<fs::path> enclosingBundle(const fs::path& executable) {
    const std::vector<fs::path> parts(executable.begin(), executable.end());
    // Scans from the end, so the innermost bundle wins; the last component is never checked, so
    // MacOS must be followed by a file. Example: /A/X.app/Contents/MacOS/X matches at MacOS (i =
    // 4) and gives /A/X.app.
    for (std::size_t i = parts.size(); i-- > 2;) {
        if (i + 1 >= parts.size() || parts[i] != "MacOS" || parts[i - 1] != "Contents" ||
            parts[i - 2].extension() != ".app")
            continue;
        fs::path bundle;
        for (std::size_t j = 0; j + 1 < i; ++j)
            bundle /= parts[j];
        return bundle;
    }
    return std::nullopt;
}

std::vector<RunningApplication> applications(const fs::path& processRoot) {
    std::vector<Process> processes;
    std::error_code error;
    // An error reading the folder ends the walk, keeping the processes found so far.
    for (fs::directory_iterator it(processRoot, error), end; !error && it != end; it.increment(error)) {
        auto pid = number(it->path().filename().string());
        // Ids above INT32_MAX are skipped, since each is later cast to the int32 pid of
        // RunningApplication.
        if (!pid || *pid > std::uint64_t(INT32_MAX))
            continue;
        std::error_code linkError;
        const fs::path executable = fs::read_symlink(it->path() / "exe", linkError);
        if (linkError)
            continue;
        auto bundle = enclosingBundle(executable);
        auto started = ProcessStat::startTime(it->path());
        if (bundle && started)
            processes.push_back({*started, *pid, std::move(*bundle)});
    }
    // Ties in start time are broken by pid, so equal start times still give one fixed order.
    std::sort(processes.begin(), processes.end(), [](const Process& a, const Process& b) {
        return std::tie(a.startTime, a.pid) < std::tie(b.startTime, b.pid);
    });
    std::vector<RunningApplication> running;
    running.reserve(processes.size());
    for (auto& process : processes)
        running.push_back({static_cast<std::int32_t>(process.pid), std::move(process.bundle)});
    return running;
}

std::vector<fs::path> list(const fs::path& processRoot) {
    std::vector<fs::path> bundles;
    for (auto& application : applications(processRoot))
        bundles.push_back(std::move(application.bundleURL));
    return bundles;
}

} // namespace orvel::RunningBundles
