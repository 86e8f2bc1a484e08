/*
 * Sets or removes one environment variable for the lifetime of an object, then restores its
 * earlier value, or its absence, when the object is destroyed.
 */
#pragma once
// An environment variable set, or removed, for one scope.

#include <cstdlib>
#include <optional>
#include <string>

namespace orvel::testing {

class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        set(value);
    }
    ~ScopedEnvironment() { set(m_old); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    void set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    // The pointer is kept as given, not copied, so the caller's string must outlive this object.
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace orvel::testing
