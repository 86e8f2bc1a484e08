#pragma once
// How much processor time a process's main thread has used, as the kernel counts it. An app's toolkit
// answers accessibility questions on its main thread: while that time grows the app is working, however
// long one answer takes; a hung app's stays still.

#include <sys/types.h>

#include <chrono>
#include <optional>

namespace orvel::MainThreadTime {

// Nothing when it cannot be read (the process is gone).
std::optional<std::chrono::milliseconds> of(pid_t pid);

} // namespace orvel::MainThreadTime
