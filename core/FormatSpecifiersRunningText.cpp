// In a text that is no format string, "%" is the language's percent sign, and languages join it to
// numbers and words in ways the placeholder pattern reads as conversions: Hungarian "50%-os" holds
// "%-o", German "5%ige" holds "%i", Turkish "%50lik" holds "%50li". A conversion that ends its word is
// still a placeholder, after a number too: "5%s" and "50%lld" show "%s" and "%lld" to the person.

#include <algorithm>
#include <cctype>

#include "core/FormatSpecifiers.h"
#include "core/Unicode.h"

namespace orvel::FormatSpecifiers {
namespace {

// "%-os", "%-a", "%-Garantie": a hyphen and a suffix, where a placeholder would need a width.
bool isHyphenedSuffix(const FormatSpecifier& specifier) {
    return specifier.raw.size() == 3 && specifier.raw[1] == '-';
}

// "%ige", "%50lik": the conversion letter runs on into a word of Latin letters.
bool runsIntoWord(std::string_view text, const FormatSpecifier& specifier) {
    std::size_t offset = specifier.range.end;
    char32_t next;
    return text::nextScalar(text, offset, next) && text::isAlphabetic(next) && text::isLatin(next);
}

bool isPercentSignOfText(std::string_view text, const FormatSpecifier& specifier) {
    const unsigned char conversion = static_cast<unsigned char>(specifier.raw.back());
    if (specifier.position || specifier.type.starts_with("#@") || !std::isalpha(conversion))
        return false;
    return isHyphenedSuffix(specifier) || runsIntoWord(text, specifier);
}

} // namespace

std::vector<FormatSpecifier> parseOutsideFormat(std::string_view text) {
    auto specifiers = parse(text);
    std::erase_if(specifiers,
                  [text](const FormatSpecifier& specifier) { return isPercentSignOfText(text, specifier); });
    return specifiers;
}

} // namespace orvel::FormatSpecifiers
