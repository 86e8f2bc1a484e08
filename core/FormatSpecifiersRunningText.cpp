// In a text that is no format string, "%" is the language's percent sign, and languages join it to
// numbers and words in ways the placeholder pattern reads as conversions: Hungarian "50%-os" holds
// "%-o", German "5%ige" holds "%i", Turkish "%50lik" holds "%50li".

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "core/FormatSpecifiers.h"
#include "core/Unicode.h"

namespace orvel::FormatSpecifiers {
namespace {

// The spaces a language may write between a number and its percent sign: "50 %", "100 %-igt".
bool isSpaceBeforeSign(char32_t scalar) {
    return scalar == U' ' || scalar == U'\u00A0' || scalar == U'\u202F' || scalar == U'\u2009';
}

// The scalar that ends just before `offset`, and where it starts; nothing at the start of the text.
// Read backwards, so that a long text with many signs is not decoded once per sign.
std::optional<std::pair<char32_t, std::size_t>> scalarBefore(std::string_view text, std::size_t offset) {
    if (offset == 0)
        return std::nullopt;
    std::size_t start = offset - 1;
    while (start > 0 && offset - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t read = start;
    char32_t scalar;
    if (!text::nextScalar(text.substr(0, offset), read, scalar) || read != offset)
        return std::nullopt;
    return std::pair{scalar, start};
}

bool followsNumber(std::string_view text, std::size_t sign) {
    auto before = scalarBefore(text, sign);
    if (before && isSpaceBeforeSign(before->first))
        before = scalarBefore(text, before->second);
    return before && text::isNumber(before->first);
}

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
    return followsNumber(text, specifier.range.start) || isHyphenedSuffix(specifier) ||
           runsIntoWord(text, specifier);
}

} // namespace

std::vector<FormatSpecifier> parseOutsideFormat(std::string_view text) {
    auto specifiers = parse(text);
    std::erase_if(specifiers,
                  [text](const FormatSpecifier& specifier) { return isPercentSignOfText(text, specifier); });
    return specifiers;
}

} // namespace orvel::FormatSpecifiers
