#pragma once
// The kernel's one-line account of a process or thread (/proc/PID/stat, /proc/PID/task/TID/stat).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace orvel::ProcessStat {

// Field `field` (counted from 1, as the kernel documents them) of a stat line, read as a number; only
// fields after the parenthesised command name, which may hold spaces and parentheses, can be asked.
std::optional<std::uint64_t> field(std::string_view stat, int field);

// When the process of `processFolder` (such as "/proc/PID") started, in clock ticks after boot; nothing
// when it cannot be read.
std::optional<std::uint64_t> startTime(const std::filesystem::path& processFolder);

} // namespace orvel::ProcessStat
