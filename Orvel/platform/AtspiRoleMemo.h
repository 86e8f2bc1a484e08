#pragma once
// The roles that recent reads learned, so that the reads of one capture (its menu bar's search, then its
// windows') ask each element for its role once. An element keeps its role while it lives, and a running
// app does not give its bus name and path to another element within moments; a role learned longer ago
// is asked again. Callers hold atspiLock().

#include <chrono>
#include <optional>
#include <string>
#include <unordered_map>

namespace orvel {

class AtspiRoleMemo {
  public:
    using Clock = std::chrono::steady_clock;
    // How long a learned role is trusted.
    static constexpr std::chrono::seconds trusted{5};

    // The one memo of the process, as libatspi's connection is one.
    static AtspiRoleMemo& shared();

    // The role of the element at `path` of the app on `busName`, learned at most `trusted` before `now`.
    std::optional<std::string> recall(const std::string& busName, const std::string& path,
                                      Clock::time_point now = Clock::now()) const;
    void note(const std::string& busName, const std::string& path, const std::string& roleName,
              Clock::time_point now = Clock::now());

  private:
    struct Learned {
        std::string roleName;
        Clock::time_point at;
    };
    // Past this many, what was learned is forgotten at once rather than growing with every app read.
    static constexpr std::size_t capacity = 50000;

    std::unordered_map<std::string, Learned> m_roles;
};

} // namespace orvel
