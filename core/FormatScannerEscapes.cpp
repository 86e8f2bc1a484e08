// A backslash is text only where it stands for itself: before a space or a line break, at the end,
// alone between quotation marks or brackets ("(\)", „\“, '\'), or joined by a hyphen to a case ending
// as Malayalam writes "\-ന്". Anywhere else it escapes what follows, a letter ("\n", "\Notes"), a
// punctuation mark ("\/", "\*", "\%") or another backslash, and the app would show it as written.

#include <cstdint>
#include <optional>

#include <unicode/uchar.h>

#include "core/FormatScanner.h"
#include "core/HexDigits.h"
#include "core/Unicode.h"

namespace orvel::FormatScanner {
namespace {

constexpr std::size_t unicodeEscapeLength = 6; // "\u00e9"

std::optional<char32_t> scalarAt(std::string_view text, std::size_t offset) {
    char32_t scalar;
    if (!text::nextScalar(text, offset, scalar))
        return std::nullopt;
    return scalar;
}

std::optional<char32_t> scalarBefore(std::string_view text, std::size_t offset) {
    std::size_t start = offset;
    while (start > 0 && offset - start < 4) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80)
            return scalarAt(text.substr(0, offset), start);
    }
    return std::nullopt;
}

bool hasCategory(std::optional<char32_t> scalar, std::uint32_t mask) {
    return scalar && (U_GET_GC_MASK(static_cast<UChar32>(*scalar)) & mask) != 0;
}

bool isStraightQuote(std::optional<char32_t> scalar) {
    return scalar == U'"' || scalar == U'\'';
}

// "(\)", „\“, «\», '\': the backslash alone between an opening mark and a closing one.
bool isQuoted(std::optional<char32_t> before, std::optional<char32_t> after) {
    return (isStraightQuote(before) || hasCategory(before, U_GC_PS_MASK | U_GC_PI_MASK | U_GC_PF_MASK)) &&
           (isStraightQuote(after) || hasCategory(after, U_GC_PE_MASK | U_GC_PI_MASK | U_GC_PF_MASK));
}

// `afterEscape`: the character before the backslash is what an escape before it escapes ("\{\}"), no
// mark that the backslash could stand between.
bool standsForItself(std::string_view text, std::size_t at, bool afterEscape) {
    const auto after = scalarAt(text, at + 1);
    if (!after || text::isWhitespace(*after))
        return true;
    if (*after == U'-') {
        const auto ending = scalarAt(text, at + 2);
        if (ending && text::isAlphabetic(*ending))
            return true;
    }
    return !afterEscape && isQuoted(scalarBefore(text, at), after);
}

bool isLetterOrDigit(char32_t scalar) {
    return text::isAlphabetic(scalar) || u_isdigit(static_cast<UChar32>(scalar));
}

bool isWordCharacter(char32_t scalar) {
    return isLetterOrDigit(scalar) || hasCategory(scalar, U_GC_MN_MASK | U_GC_MC_MASK);
}

bool isCased(char32_t scalar) {
    return text::isUppercase(scalar) || text::isLowercase(scalar);
}

// The first letters of a name, in any script: "Notes", "übersicht", "PDF-Exporte", "ННН", "2024",
// "文档", "מסמכים", "दस्तावेज़". After a lower-case letter only another lower-case letter begins one:
// "\nund" may be a name, "\nZeile" and "\nהבא" are a line break before a word.
bool beginsWord(std::string_view text, std::size_t offset) {
    char32_t first;
    char32_t second;
    if (!text::nextScalar(text, offset, first) || !isLetterOrDigit(first) ||
        !text::nextScalar(text, offset, second))
        return false;
    if (text::isLowercase(first))
        return text::isLowercase(second);
    if (text::isUppercase(first))
        return isCased(second) || u_isdigit(static_cast<UChar32>(second));
    return isWordCharacter(second);
}

bool isQuotationMark(std::string_view sequence) {
    const auto mark = scalarAt(sequence, 1);
    return mark && u_hasBinaryProperty(static_cast<UChar32>(*mark), UCHAR_QUOTATION_MARK);
}

bool isUnicodeEscape(std::string_view text, std::size_t at) {
    if (at + unicodeEscapeLength > text.size() || text[at + 1] != 'u')
        return false;
    for (const char digit : text.substr(at + 2, 4))
        if (!text::hexDigitValue(digit))
            return false;
    return true;
}

std::size_t scalarLength(std::string_view text, std::size_t offset) {
    const std::size_t start = offset;
    char32_t scalar;
    return text::nextScalar(text, offset, scalar) ? offset - start : 1;
}

} // namespace

std::vector<Escape> escapes(std::string_view text) {
    std::vector<Escape> found;
    for (std::size_t at = text.find('\\'); at != std::string_view::npos; at = text.find('\\', at)) {
        std::size_t length = 2;
        const bool afterEscape = !found.empty() && found.back().offset + found.back().sequence.size() == at;
        if (at + 1 < text.size() && text[at + 1] == '\\') {
            found.push_back({"\\\\", at, false});
        } else if (standsForItself(text, at, afterEscape)) {
            length = 1;
        } else if (isUnicodeEscape(text, at)) {
            length = unicodeEscapeLength;
            found.push_back({std::string(text.substr(at, length)), at, false});
        } else {
            length = 1 + scalarLength(text, at + 1);
            found.push_back({std::string(text.substr(at, length)), at, beginsWord(text, at + 1)});
        }
        at += length;
    }
    return found;
}

std::vector<Escape> unmatchedEscapes(const std::vector<Escape>& answer, const std::vector<Escape>& source) {
    std::vector<bool> accounted(answer.size());
    std::vector<bool> used(source.size());
    const auto account = [&](auto matches) {
        for (std::size_t a = 0; a < answer.size(); ++a)
            for (std::size_t s = 0; s < source.size() && !accounted[a]; ++s)
                if (!used[s] && matches(answer[a], source[s]))
                    accounted[a] = used[s] = true;
    };
    account([](const Escape& written, const Escape& own) { return written.sequence == own.sequence; });
    account([](const Escape& written, const Escape& own) { return written.beginsName && own.beginsName; });
    // "\”" for "\"": the quotation mark written as the language writes it, its escape kept.
    account([](const Escape& written, const Escape& own) {
        return isQuotationMark(written.sequence) && isQuotationMark(own.sequence);
    });
    std::vector<Escape> unmatched;
    for (std::size_t a = 0; a < answer.size(); ++a)
        if (!accounted[a])
            unmatched.push_back(answer[a]);
    return unmatched;
}

} // namespace orvel::FormatScanner
