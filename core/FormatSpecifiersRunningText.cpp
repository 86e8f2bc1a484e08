// In a text that is no format string, "%" is the language's percent sign, and languages join it to
// numbers and words in ways the placeholder pattern reads as conversions: Hungarian "50%-os" holds
// "%-o", German "5%ige" holds "%i", Turkish "%50lik" holds "%50li".

#include <algorithm>
#include <cctype>

#include "core/Characters.h"
#include "core/FormatSpecifiers.h"
#include "core/Unicode.h"

namespace orvel::FormatSpecifiers {
namespace {

// The spaces a language may write between a number and its percent sign: "50 %", "100 %-igt".
bool isSpaceBeforeSign(std::string_view character) {
    return character == " " || character == "\u00A0" || character == "\u202F" || character == "\u2009";
}

// The user-perceived character that ends just before `offset`, or nothing at the start of the text.
std::string_view characterBefore(std::string_view text, std::size_t offset) {
    const auto characters = text::graphemes(text.substr(0, offset));
    return characters.empty() ? std::string_view() : characters.back();
}

bool followsNumber(std::string_view text, std::size_t sign) {
    std::string_view before = characterBefore(text, sign);
    if (isSpaceBeforeSign(before))
        before = characterBefore(text, sign - before.size());
    return !before.empty() && text::isDigit(before);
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
