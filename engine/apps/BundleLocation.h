#pragma once
// Where a copy of an app lies: copies of one app share a bundle identifier, and only their bundle folders
// tell them apart.

#include <filesystem>

namespace orvel::BundleLocation {

// The path without "." and ".." steps or a trailing separator: "X.app/" and "./X.app" name "X.app".
std::filesystem::path normalised(const std::filesystem::path& url);

// Whether the two paths name one bundle folder: spelled alike once normalised, or one folder on disk
// reached through different links (a running process names its bundle with every link resolved).
bool sameBundle(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace orvel::BundleLocation
