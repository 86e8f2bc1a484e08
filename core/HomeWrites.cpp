/*
 * One mutex guards an optional reason shared by the whole process; while it holds a value,
 * requireAllowed throws for any target, so hold and release switch every write check at once.
 */
#include "core/HomeWrites.h"

#include <mutex>
#include <optional>
#include <system_error>

namespace orvel::HomeWrites {
namespace {

std::mutex lock;
std::optional<std::string> heldFor;

} // namespace

void hold(const std::string& reason) {
    const std::lock_guard guard(lock);
    heldFor = reason;
}

void release() {
    const std::lock_guard guard(lock);
    heldFor.reset();
}

bool held() {
    const std::lock_guard guard(lock);
    return heldFor.has_value();
}

void requireAllowed(const std::filesystem::path& target) {
    const std::lock_guard guard(lock);
    // The reason becomes the error's message, with operation_not_permitted as its code.
    if (heldFor)
        throw std::filesystem::filesystem_error(*heldFor, target,
                                                std::make_error_code(std::errc::operation_not_permitted));
}

} // namespace orvel::HomeWrites
