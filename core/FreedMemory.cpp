#include "core/FreedMemory.h"

#include <malloc.h>

#include <mutex>

namespace orvel::FreedMemory {

namespace {

// As many pools as the threads that run at once on a machine of a few cores; more only spread freed
// memory thinner without making the workers measurably quicker.
constexpr int mostPools = 8;

// Blocks of this size and more are mapped on their own, and handed back as soon as they are freed. Left
// to itself the allocator raises the bound to the largest block freed so far (up to 32 MB), after which a
// large write's buffers and a copy's arrays stay in the pools, spread among what stays.
constexpr int mappedFrom = 256 * 1024;

} // namespace

void release() {
    // The allocator sets itself up on its first call, and a second call made meanwhile finds it half
    // set up and crashes. That first call comes here only where another allocator serves the process
    // (under the sanitizers), but then from any worker: it is made alone.
    static std::once_flag first;
    bool trimmed = false;
    std::call_once(first, [&] {
        ::malloc_trim(0);
        trimmed = true;
    });
    if (!trimmed)
        ::malloc_trim(0);
}

void limitPools() {
    ::mallopt(M_ARENA_MAX, mostPools);
    ::mallopt(M_MMAP_THRESHOLD, mappedFrom);
}

} // namespace orvel::FreedMemory
