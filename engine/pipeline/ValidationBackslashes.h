#pragma once
// Whether an answer writes a backslash that the app would show although the text never meant one.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatScanner.h"

namespace orvel::Validation {

// The problem of texts holding an escape that the source's escapes do not account for: "\n", "\/",
// "\*", "\"OK\"" or "\\n" where the source writes none alike. A backslash that stands for itself is text
// ("(\)", „\“, '\', before a space or at the end), and a source's path lets the answer translate its
// folder names ("%@\Übersicht" for "%@\Overview"), one for one.
std::optional<std::string> backslashProblem(const std::vector<std::string_view>& texts,
                                            const ScannedText& source);

} // namespace orvel::Validation
