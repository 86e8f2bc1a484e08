// A "%" followed by what reads as a conversion is a placeholder, unless it is a percent sign of running
// text: one that stands by a number with a case ending joined to it ("50%-os", "5%ige", "%50lik",
// "Laadi 80%-le"), or that begins a word joined by a hyphen ("%-encoding", "%-codering"). A conversion
// that ends its word stays a placeholder, after a number too ("5%s", "50%lld"), and so does one glued
// to a word without a number ("%sfichiers", "%dStunden"): an app would fill it, or show it as written.
// A space or an apostrophe among the flags, or a precision without digits, is so common in running text
// ("50 % de", "% done", "5%.") that such a sign is a placeholder ("% d", "%'lu", "%.f") only where no
// number stands before it and its conversion ends the word.

#include "core/FormatScanner.h"

#include <algorithm>

#include "core/AsciiCharacters.h"
#include "core/Characters.h"
#include "core/FormatSpecifiers.h"
#include "core/Unicode.h"

namespace orvel {
namespace {

// What changes the digits shown or the arguments read: the flags "+", "0" and "#", a width taken from
// an argument ("*"), and the precision (".2", ".*"; "." alone is ".0"). The position, a width of digits
// and the flags "-", " " and "'" only lay the number out, and the last follows the person's locale.
std::string shownDigits(const FormatSpecifier& specifier) {
    if (specifier.type.starts_with("#@"))
        return {};
    std::string_view rest = std::string_view(specifier.raw).substr(1);
    if (const auto dollar = rest.find('$'); dollar != std::string_view::npos)
        rest.remove_prefix(dollar + 1);
    std::string digits;
    std::size_t at = 0;
    for (; at < rest.size() && std::string_view("-+0# '").find(rest[at]) != std::string_view::npos; ++at)
        if (std::string_view("+0#").find(rest[at]) != std::string_view::npos &&
            digits.find(rest[at]) == std::string::npos)
            digits += rest[at];
    std::sort(digits.begin(), digits.end());
    if (at < rest.size() && rest[at] == '*') {
        digits += '*';
        ++at;
    }
    while (at < rest.size() && text::isAsciiDigit(rest[at]))
        ++at;
    if (at < rest.size() && rest[at] == '.') {
        const std::size_t start = at++;
        while (at < rest.size() && (text::isAsciiDigit(rest[at]) || rest[at] == '*'))
            ++at;
        digits += at == start + 1 ? std::string_view(".0") : rest.substr(start, at - start);
    }
    return digits;
}

// What stands between the sign and the type: the position, the flags, the width and the precision.
std::string_view beforeType(const FormatSpecifier& specifier) {
    return std::string_view(specifier.raw).substr(0, specifier.raw.size() - specifier.type.size());
}

// "% d", "%'d", "%.f": forms that running text can take too ("50 % de", "5%.f").
bool hasFormOfRunningText(const FormatSpecifier& specifier) {
    const std::string_view written = beforeType(specifier);
    return written.find_first_of(" '") != std::string_view::npos || written.ends_with('.');
}

bool isSpaceBeforeSign(std::string_view character) {
    return character == " " || character == "\u00A0" || character == "\u202F";
}

class SignReader {
  public:
    SignReader(std::string_view text, const std::vector<std::string_view>& characters)
        : m_text(text), m_characters(characters) {}

    // "50%", "100 %", "٥٠٪": a number stands before the sign at `i`, right before it or one space away.
    bool followsNumber(std::size_t i) const {
        if (i > 0 && text::isDigit(m_characters[i - 1]))
            return true;
        return i > 1 && isSpaceBeforeSign(m_characters[i - 1]) && text::isDigit(m_characters[i - 2]);
    }

    // A number or a placeholder, which may show one, stands before the sign, right before it or one
    // space away: "50 % de", "%d% x". `placeholderEnd`: where the last placeholder read before it ends.
    bool followsValue(std::size_t i, std::size_t placeholderEnd) const {
        const auto endsThere = [&](std::size_t j) {
            return static_cast<std::size_t>(m_characters[j].data() - m_text.data()) +
                       m_characters[j].size() ==
                   placeholderEnd;
        };
        return followsNumber(i) || (i > 0 && endsThere(i - 1)) ||
               (i > 1 && isSpaceBeforeSign(m_characters[i - 1]) && endsThere(i - 2));
    }

    // The conversion letter runs on into a word of Latin letters: "%ige", "%-encoding", "%50lik".
    bool runsIntoWord(const FormatSpecifier& specifier) const {
        std::size_t offset = specifier.range.end;
        char32_t next;
        return text::nextScalar(m_text, offset, next) && text::isAlphabetic(next) && text::isLatin(next);
    }

  private:
    std::string_view m_text;
    const std::vector<std::string_view>& m_characters;
};

// "%-os", "%-encoding": a hyphen and a letter, where a left-aligned placeholder would have a width.
bool joinsByHyphen(const FormatSpecifier& specifier) {
    return specifier.raw.size() >= 3 && specifier.raw[1] == '-' && text::isAsciiLetter(specifier.raw[2]);
}

// "%50lik", "%10a": a number right after the sign, read as a width followed only by letters.
bool standsBeforeNumber(const FormatSpecifier& specifier) {
    const std::string_view raw = specifier.raw;
    if (raw.size() < 3 || raw[1] < '1' || raw[1] > '9')
        return false;
    const std::size_t letters = raw.find_first_not_of("0123456789", 1);
    return std::all_of(raw.begin() + static_cast<std::ptrdiff_t>(letters), raw.end(),
                       [](char c) { return text::isAsciiLetter(c); });
}

bool isFilledByTheApp(const FormatSpecifier& specifier) {
    return specifier.position || specifier.type.starts_with("#@") || specifier.type == "@";
}

bool hasSpaceFlag(const FormatSpecifier& specifier) {
    return beforeType(specifier).find(' ') != std::string_view::npos;
}

// `placeholderEnd`: where the last placeholder before the sign ends. Placeholders stand side by side
// ("%1$s%2$'d"), but one with a space flag right after another is a sign written apart ("%d% x").
bool isSignOfRunningText(const SignReader& reader, std::size_t i, const FormatSpecifier& specifier,
                         std::size_t placeholderEnd) {
    const bool runsOn = reader.runsIntoWord(specifier);
    if (hasFormOfRunningText(specifier))
        return runsOn ||
               (hasSpaceFlag(specifier) ? reader.followsValue(i, placeholderEnd) : reader.followsNumber(i));
    if (isFilledByTheApp(specifier))
        return false;
    if (reader.followsNumber(i))
        return runsOn || joinsByHyphen(specifier);
    return runsOn && (joinsByHyphen(specifier) || standsBeforeNumber(specifier));
}

} // namespace

namespace FormatScanner {

ScannedText scan(std::string_view text) {
    ScannedText scanned;
    scanned.escapes = escapes(text);
    if (text.find('%') == std::string_view::npos)
        return scanned;
    // A "%" counts only as a character of its own: one carrying a combining mark is not a "%".
    const auto characters = text::graphemes(text);
    const SignReader reader(text, characters);
    FormatSpecifiers::forEachPercentSign(
        text, characters, FormatSpecifiers::Reading::every, [&] { ++scanned.doubledSigns; },
        [&](std::size_t i, std::optional<FormatSpecifier>& specifier) {
            const std::size_t placeholderEnd =
                scanned.placeholders.empty() ? 0 : scanned.placeholders.back().specifier.range.end;
            if (!specifier || isSignOfRunningText(reader, i, *specifier, placeholderEnd)) {
                ++scanned.runningSigns;
                return false;
            }
            scanned.placeholders.push_back(
                {*specifier, shownDigits(*specifier), standsBeforeNumber(*specifier)});
            return true;
        });
    return scanned;
}

ScannedText scan(std::string_view answer, const ScannedText& source) {
    ScannedText scanned = scan(answer);
    const auto inSource = [&source](const ScannedPlaceholder& placeholder) {
        return std::any_of(source.placeholders.begin(), source.placeholders.end(),
                           [&](const auto& own) { return own.specifier.type == placeholder.specifier.type; });
    };
    const auto signs = std::erase_if(scanned.placeholders, [&](const ScannedPlaceholder& placeholder) {
        return placeholder.mayBeSignBeforeNumber && !inSource(placeholder);
    });
    scanned.runningSigns += signs;
    return scanned;
}

} // namespace FormatScanner
} // namespace orvel
