#include "engine/pipeline/ValidationBackslashes.h"

#include <array>
#include <cstddef>

#include "core/AsciiCharacters.h"

namespace orvel::Validation {
namespace {

enum EscapeKind : std::size_t { doubled, beforeLetter, beforeQuote, escapeKinds };

using EscapeCounts = std::array<std::size_t, escapeKinds>;

// The escapes of a text by kind, read from left to right so that a doubled backslash is read once. A
// backslash between two of the same quote ("\"", '\'') is the quoted character, not an escape.
EscapeCounts escapeCounts(std::string_view text) {
    EscapeCounts counts{};
    for (std::size_t at = 0; at + 1 < text.size(); ++at) {
        if (text[at] != '\\')
            continue;
        const char next = text[at + 1];
        if (next == '\\') {
            ++counts[doubled];
            ++at;
        } else if (text::isAsciiLetter(next)) {
            ++counts[beforeLetter];
        } else if ((next == '"' || next == '\'') && !(at > 0 && text[at - 1] == next)) {
            ++counts[beforeQuote];
        }
    }
    return counts;
}

} // namespace

std::optional<std::string> backslashProblem(const std::vector<std::string_view>& texts,
                                            std::string_view source) {
    const EscapeCounts allowed = escapeCounts(source);
    for (const auto text : texts) {
        const EscapeCounts written = escapeCounts(text);
        for (std::size_t kind = 0; kind < escapeKinds; ++kind)
            if (written[kind] > allowed[kind])
                return "write every character as itself, without a backslash that the source does not have";
    }
    return std::nullopt;
}

} // namespace orvel::Validation
