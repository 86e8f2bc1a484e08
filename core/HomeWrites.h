#pragma once
// Whether this Orvel may write over its home folder's projects and overlays: not while another Orvel has
// taken the home from it, until the person chooses. Two Orvels that both write one project would each
// replace it whole with what they hold, and one's edits would be gone. Any thread.

#include <filesystem>
#include <string>

namespace orvel::HomeWrites {

// From now on every project or overlay write fails with `reason`.
void hold(const std::string& reason);
// Writes go ahead again.
void release();
// Whether writes are held now.
bool held();
// Throws std::filesystem::filesystem_error for `target`, with the reason, while writes are held.
void requireAllowed(const std::filesystem::path& target);

} // namespace orvel::HomeWrites
