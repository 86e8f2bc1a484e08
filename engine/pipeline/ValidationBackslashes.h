#pragma once
// Whether an answer writes a backslash that the app would show although the text never meant one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::Validation {

// The problem of texts that start more escapes than the source of some kind: a backslash before a
// letter ("\n", "\u00e9"), before a quote ("\"OK\""), or doubled ("\\n", "\\\\server"). A backslash that
// stands as a character of its own (beside its name, "(\)", "„\“", "'\'", before a space or at the end)
// is text, and a source's own path ("C:\Users") allows as many escapes of each kind as it has.
std::optional<std::string> backslashProblem(const std::vector<std::string_view>& texts,
                                            std::string_view source);

} // namespace orvel::Validation
