/*
 * Holds learned role names in one process-wide map keyed by bus name and path; recall answers only
 * entries noted within `trusted` of now, and note overwrites.
 */
#include "Orvel/platform/AtspiRoleMemo.h"

namespace orvel {
namespace {

// Bus names hold no newline.
std::string key(const std::string& busName, const std::string& path) {
    return busName + '\n' + path;
}

} // namespace

AtspiRoleMemo& AtspiRoleMemo::shared() {
    static AtspiRoleMemo memo;
    return memo;
}

std::optional<std::string> AtspiRoleMemo::recall(const std::string& busName, const std::string& path,
                                                 Clock::time_point now) const {
    const auto found = m_roles.find(key(busName, path));
    // Noted at 0 s, recalled at 5 s still answers, at 6 s not; a now before the noting answers
    // nothing.
    if (found == m_roles.end() || now - found->second.at > trusted || now < found->second.at)
        return std::nullopt;
    return found->second.roleName;
}

void AtspiRoleMemo::note(const std::string& busName, const std::string& path, const std::string& roleName,
                         Clock::time_point now) {
    // The whole map is dropped, not one entry, so it never holds more than capacity.
    if (m_roles.size() >= capacity)
        m_roles.clear();
    m_roles.insert_or_assign(key(busName, path), Learned{roleName, now});
}

} // namespace orvel
