#include <cctype>
#include <optional>

#include "core/FormatScanner.h"
#include "core/HexDigits.h"
#include "core/Unicode.h"

#include "engine/pipeline/Normalizer.h"

namespace orvel::Normalizer {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The character that an escape stands for, where a model writing a string literal would escape it:
// "\n", "\t", a backslash or ASCII punctuation ("\/", "\*", "\%").
std::optional<char> meant(std::string_view sequence) {
    if (sequence.size() != 2)
        return std::nullopt;
    const char written = sequence[1];
    if (written == 'n')
        return '\n';
    if (written == 't')
        return '\t';
    if (std::ispunct(static_cast<unsigned char>(written)))
        return written;
    return std::nullopt;
}

// Undone only where the source holds the character itself and never writes the escape: the app
// would show the backslash.
bool isUndone(const Escape& escape, std::string_view source) {
    const auto character = meant(escape.sequence);
    return character && contains(source, std::string_view(&*character, 1)) &&
           !contains(source, escape.sequence);
}

std::optional<char32_t> hexUnit(std::string_view text, std::size_t at) {
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    char32_t unit = 0;
    for (const char digit : text.substr(at + 2, 4)) {
        const auto value = text::hexDigitValue(digit);
        if (!value)
            return std::nullopt;
        unit = unit * 16 + static_cast<char32_t>(*value);
    }
    return unit;
}

struct Decoded {
    char32_t scalar;
    std::size_t length; // of the escape text, in bytes
};

// "\u00e9", or a surrogate pair "\ud83d\ude00", read as the character it names. Escapes of control
// characters and lone surrogates stay as written (the check then asks again), and so does an escape
// that the source itself holds as text (`escapesInSource`: the source, or nothing when it holds none).
std::optional<Decoded> unicodeEscape(std::string_view text, std::size_t at,
                                     std::string_view escapesInSource) {
    const auto unit = hexUnit(text, at);
    if (!unit || *unit < 0x20 || (*unit >= 0x7F && *unit <= 0x9F) || text::isLowSurrogate(*unit))
        return std::nullopt;
    Decoded decoded{*unit, 6};
    if (text::isHighSurrogate(*unit)) {
        const auto low = hexUnit(text, at + 6);
        if (!low || !text::isLowSurrogate(*low))
            return std::nullopt;
        decoded = {text::scalarOfSurrogates(*unit, *low), 12};
    }
    if (contains(escapesInSource, text.substr(at, decoded.length)))
        return std::nullopt;
    return decoded;
}

} // namespace

std::string escapes(std::string_view text, std::string_view source) {
    if (!contains(text, "\\"))
        return std::string(text);
    const auto written = FormatScanner::escapes(text);
    const auto sourceEscapes = FormatScanner::escapes(source);
    // The source's escapes account for the answer's written alike and for the names of a translated
    // path ("%@\notes" for "%@\Notes"); only the others can be a string literal's escapes.
    const auto unmatched = FormatScanner::unmatchedEscapes(written, sourceEscapes);
    // Most sources hold no such escape: each escape of a long answer is then decoded without a search.
    const std::string_view escapesInSource = contains(source, "\\u") ? source : std::string_view();
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    auto next = unmatched.begin();
    // One pass from left to right, so that an escaped backslash is never read again.
    for (const Escape& escape : written) {
        while (next != unmatched.end() && next->offset < escape.offset)
            ++next;
        const bool isUnmatched = next != unmatched.end() && next->offset == escape.offset;
        if (escape.offset < copied) // the second half of a surrogate pair, decoded with the first
            continue;
        out.append(text.substr(copied, escape.offset - copied));
        copied = escape.offset + escape.sequence.size();
        if (const auto decoded = unicodeEscape(text, escape.offset, escapesInSource)) {
            text::appendScalar(out, decoded->scalar);
            copied = escape.offset + decoded->length;
        } else if ((isUnmatched || escape.sequence == "\\\\") && isUndone(escape, source)) {
            out += *meant(escape.sequence);
        } else {
            out += escape.sequence;
        }
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace orvel::Normalizer
