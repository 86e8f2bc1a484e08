#include <array>
#include <optional>

#include "core/AsciiCharacters.h"
#include "core/HexDigits.h"
#include "core/Unicode.h"

#include "engine/pipeline/Normalizer.h"

namespace orvel::Normalizer {
namespace {

// The character after a backslash and the character that the escape stands for.
struct Escape {
    char written;
    char meant;
};

constexpr std::array<Escape, 4> escapesUndone{{{'n', '\n'}, {'t', '\t'}, {'"', '"'}, {'\\', '\\'}}};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// A model that writes its answer as a string literal escapes it: where the source holds the character
// itself and never the escape, the backslash would be shown in the app.
bool isDoubled(const Escape& escape, std::string_view source) {
    const char written[] = {'\\', escape.written};
    return contains(source, std::string_view(&escape.meant, 1)) &&
           !contains(source, std::string_view(written, sizeof written));
}

// "%@\notes" for "%@\Notes", "%@\téléchargements" for "%@\Downloads": where the source names a path, a
// backslash whose letter begins a word starts a name of that path, not an escape. A letter before
// anything else ("\nZeile", "\n%@", "\nстроки") can only be an escape.
bool beginsNameInPath(std::string_view text, std::size_t at, std::string_view source) {
    std::size_t offset = at + 2;
    char32_t next;
    if (!text::isAsciiLetter(text[at + 1]) || !text::nextScalar(text, offset, next) ||
        !text::isLowercase(next) || !text::isLatin(next))
        return false;
    for (std::size_t backslash = source.find('\\'); backslash != std::string_view::npos;
         backslash = source.find('\\', backslash + 1))
        if (backslash + 1 < source.size() && text::isAsciiLetter(source[backslash + 1]))
            return true;
    return false;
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
    std::array<bool, escapesUndone.size()> undone{};
    for (std::size_t at = 0; at < escapesUndone.size(); ++at)
        undone[at] = isDoubled(escapesUndone[at], source);
    // Most sources hold no such escape: each escape of a long answer is then decoded without a search.
    const std::string_view escapesInSource = contains(source, "\\u") ? source : std::string_view();
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\' || at + 1 == text.size()) {
            out += text[at];
            continue;
        }
        // One pass from left to right, so that an escaped backslash is never read again.
        if (const auto decoded = unicodeEscape(text, at, escapesInSource)) {
            text::appendScalar(out, decoded->scalar);
            at += decoded->length - 1;
            continue;
        }
        const char next = text[at + 1];
        std::size_t kind = 0;
        while (kind < escapesUndone.size() && escapesUndone[kind].written != next)
            ++kind;
        if (kind < escapesUndone.size() && undone[kind] && !beginsNameInPath(text, at, source))
            out += escapesUndone[kind].meant;
        else
            out.append(text.substr(at, 2));
        ++at;
    }
    return out;
}

} // namespace orvel::Normalizer
