/*
 * Accepts a code of at most 64 characters made of subtags split by '-' or '_', each 1 to 8
 * characters long: letters only in the first subtag, letters or digits in the rest.
 */
#include "core/LanguageCode.h"

#include <cstddef>

#include "core/AsciiCharacters.h"

namespace orvel {
namespace {

constexpr std::size_t maxSubtag = 8;
constexpr std::size_t maxCode = 64;

} // namespace

bool isPlausibleLanguageCode(std::string_view code) {
    if (code.empty() || code.size() > maxCode)
        return false;
    bool first = true;
    for (;;) {
        const auto separator = code.find_first_of("-_");
        const std::string_view subtag = code.substr(0, separator);
        // An empty subtag, as in "en-" or "en--US", fails here, because the text after the last
        // separator is then empty.
        if (subtag.empty() || subtag.size() > maxSubtag)
            return false;
        for (const char c : subtag)
            if (!text::isAsciiLetter(c) && !(text::isAsciiDigit(c) && !first))
                return false;
        if (separator == std::string_view::npos)
            return true;
        code.remove_prefix(separator + 1);
        first = false;
    }
}

} // namespace orvel
