#include "core/ProcessStat.h"

#include <algorithm>

#include "core/FileIO.h"
#include "core/Numbers.h"

namespace orvel::ProcessStat {

std::optional<std::uint64_t> field(std::string_view stat, int field) {
    const auto close = stat.rfind(')');
    if (close == std::string_view::npos || field < 3)
        return std::nullopt;
    std::string_view rest = stat.substr(close + 1);
    // After the name come the state (field 3) and the rest, one space apart.
    for (int skipped = 3; skipped < field; ++skipped) {
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        rest.remove_prefix(std::min(rest.find(' '), rest.size()));
    }
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    return parseNumber<std::uint64_t>(rest.substr(0, rest.find_first_of(" \n")));
}

std::optional<std::uint64_t> startTime(const std::filesystem::path& processFolder) {
    // A stat line is a few hundred bytes.
    const auto stat = FileIO::readIfPresent(processFolder / "stat", FileIO::Links::refuse, 4096);
    return stat ? field(*stat, 22) : std::nullopt;
}

} // namespace orvel::ProcessStat
