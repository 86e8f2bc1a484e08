#include "Orvel/platform/MainThreadTime.h"

#include <unistd.h>

#include <string>

#include "core/FileIO.h"
#include "core/ProcessStat.h"

namespace orvel::MainThreadTime {

std::optional<std::chrono::milliseconds> of(pid_t pid) {
    // The main thread is the task that bears the process's own id. A stat line is a few hundred bytes.
    const std::string id = std::to_string(pid);
    const auto stat =
        FileIO::readIfPresent("/proc/" + id + "/task/" + id + "/stat", FileIO::Links::refuse, 4096);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!stat || ticksPerSecond <= 0)
        return std::nullopt;
    // User time (field 14) and system time (field 15), in clock ticks.
    const auto user = ProcessStat::field(*stat, 14);
    const auto system = ProcessStat::field(*stat, 15);
    if (!user || !system)
        return std::nullopt;
    return std::chrono::milliseconds((*user + *system) * 1000 / static_cast<std::uint64_t>(ticksPerSecond));
}

} // namespace orvel::MainThreadTime
