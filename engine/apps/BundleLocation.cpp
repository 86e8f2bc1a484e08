/*
 * Compares bundle paths by their spelling first, and asks the file system only when the spellings
 * differ.
 */
#include "engine/apps/BundleLocation.h"

#include <system_error>

namespace orvel::BundleLocation {

namespace fs = std::filesystem;

fs::path normalised(const fs::path& url) {
    fs::path normal = url.lexically_normal();
    // The root "/" has no parent to fall back to and stays as it is.
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path())
        normal = normal.parent_path();
    return normal;
}

bool sameBundle(const fs::path& a, const fs::path& b) {
    if (normalised(a) == normalised(b))
        return true;
    std::error_code error;
    // A path that does not exist sets the error, so it never matches.
    return fs::equivalent(a, b, error) && !error;
}

} // namespace orvel::BundleLocation
