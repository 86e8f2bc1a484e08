// A quotation runs from an opening mark to the first mark after it, when that mark is the closing one
// that faces it: “…”, "…", „…“, „…” or «…», and »…« as German writes it. The text between two
// quotations ("»A« und »B«") is never one, nor is a mark named in running text (« " »).

#include "engine/pipeline/Normalizer.h"

#include <optional>
#include <vector>

#include "core/Characters.h"
#include "core/TextPieces.h"
#include "core/Unicode.h"

namespace orvel::Normalizer {
namespace {

// A quotation holding one of these is code (a path, a variable, markup) whose quotes must stay.
constexpr std::string_view codeCharacters = "$/\\={}<>|`";

constexpr std::string_view marks[] = {"\u201C", "\u201D", "\"", "\u201E", "\u00AB", "\u00BB"};

struct Pair {
    std::string_view open;
    std::string_view close;
};

constexpr Pair facingPairs[] = {
    {"\u201C", "\u201D"}, {"\"", "\""},         {"\u201E", "\u201C"},
    {"\u201E", "\u201D"}, {"\u00AB", "\u00BB"}, {"\u00BB", "\u00AB"},
};

struct Quotation {
    std::size_t start;      // of the opening mark
    std::size_t end;        // after the closing mark
    std::string_view open;  // the opening mark
    std::string_view inner; // without one white-space character just inside each mark
};

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The mark or line feed that starts at `at`, if one does.
std::string_view markAt(std::string_view text, std::size_t at) {
    if (text[at] == '\n')
        return text.substr(at, 1);
    for (const std::string_view mark : marks)
        if (text.substr(at, mark.size()) == mark)
            return mark;
    return {};
}

bool faces(std::string_view open, std::string_view close) {
    for (const Pair& pair : facingPairs)
        if (pair.open == open && pair.close == close)
            return true;
    return false;
}

bool startsWithSpace(std::string_view text, std::size_t& length) {
    std::size_t offset = 0;
    char32_t scalar;
    if (!text::nextScalar(text, offset, scalar) || !text::isWhitespace(scalar))
        return false;
    length = offset;
    return true;
}

// The text without one white-space character at its start and one at its end, where it has them.
std::string_view withoutOuterSpace(std::string_view text) {
    std::size_t length = 0;
    if (startsWithSpace(text, length))
        text.remove_prefix(length);
    const std::string_view last = text::lastCharacter(text);
    if (startsWithSpace(last, length) && length == last.size())
        text.remove_suffix(length);
    return text;
}

std::vector<Quotation> quotations(std::string_view text) {
    std::vector<Quotation> found;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::string_view open = markAt(text, at);
        if (open.empty() || open == "\n") {
            ++at;
            continue;
        }
        std::size_t next = at + open.size();
        std::string_view close;
        while (next < text.size() && (close = markAt(text, next)).empty())
            ++next;
        if (close.empty() || !faces(open, close)) {
            at = next;
            continue;
        }
        const std::string_view inside = text.substr(at + open.size(), next - at - open.size());
        const std::string_view inner = withoutOuterSpace(inside);
        if (!text::trimmed(inner).empty())
            found.push_back({at, next + close.size(), open, inner});
        at = next + close.size();
    }
    return found;
}

bool isGuillemet(std::string_view mark) {
    return mark == "\u00AB" || mark == "\u00BB";
}

} // namespace

std::string quotes(std::string_view text, std::string_view source, std::string_view open,
                   std::string_view close) {
    if (!contains(source, "\u201C") && !contains(source, "\""))
        return std::string(text);
    // Marks missing from the language's notes would strip the quotation marks from the translation.
    if (open.empty() || close.empty())
        return std::string(text);
    if (contains(text, open) && contains(text, close))
        return std::string(text);
    const auto found = quotations(text);
    // Guillemets other than the notes' are a style of the language too (German »…«, Swiss «…»).
    const std::string_view ownOpen = text::trimmed(open);
    for (const Quotation& quotation : found)
        if (isGuillemet(quotation.open) && quotation.open != ownOpen)
            return std::string(text);

    // Built front to back: replacing in place from the end would move the rest of a long answer once
    // per quotation.
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    for (const Quotation& quotation : found) {
        if (quotation.inner.find_first_of(codeCharacters) != std::string_view::npos)
            continue;
        out.append(text.substr(copied, quotation.start - copied))
            .append(open)
            .append(quotation.inner)
            .append(close);
        copied = quotation.end;
    }
    out.append(text.substr(copied));
    return out;
}

} // namespace orvel::Normalizer
