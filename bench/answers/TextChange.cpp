/*
 * Names the edits between two texts as readable pieces. Both texts are split into graphemes and
 * aligned with a longest common subsequence table. Each unmatched run pair becomes a "before →
 * after" string with invisible characters spelled out. A set removes duplicates and sorts the
 * pairs, which are then joined. Texts too large for the table instead have their common prefix and
 * suffix trimmed, and the middle is taken as one edit.
 */
#include "bench/answers/TextChange.h"

#include <cstdio>
#include <set>
#include <vector>

#include "core/TextPieces.h"
#include "core/Unicode.h"

namespace orvel::bench {
namespace {

using Characters = std::vector<std::string_view>;

// Beyond this many character pairs the middle is taken as one edit: real catalog texts stay far below.
constexpr std::size_t alignedPairsAtMost = 4'000'000;

// A character as it can be read in a table: white space and invisible characters by code point.
std::string readable(std::string_view character) {
    std::size_t offset = 0;
    char32_t scalar;
    // Only a grapheme made of exactly one scalar is examined; longer clusters are shown as they
    // are.
    if (!text::nextScalar(character, offset, scalar) || offset != character.size())
        return std::string(character);
    if (scalar == U' ')
        return "\u2423";
    if (!text::isWhitespace(scalar) && !text::isDefaultIgnorable(scalar) && scalar >= 0x20)
        return std::string(character);
    char name[16];
    // A tab (0x09) becomes "<U+0009>".
    std::snprintf(name, sizeof name, "<U+%04X>", static_cast<unsigned>(scalar));
    return name;
}

std::string readable(const Characters& characters, std::size_t from, std::size_t to) {
    std::string out = "\"";
    for (std::size_t i = from; i < to; ++i)
        out += readable(characters[i]);
    return out + "\"";
}

// The longest common subsequence table of two character runs, filled from the end.
std::vector<std::vector<unsigned>> commonLengths(const Characters& a, const Characters& b) {
    // The extra row and column stay zero, standing for the empty tail of either text.
    std::vector<std::vector<unsigned>> lengths(a.size() + 1, std::vector<unsigned>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            lengths[i][j] =
                a[i] == b[j] ? lengths[i + 1][j + 1] + 1 : std::max(lengths[i + 1][j], lengths[i][j + 1]);
    return lengths;
}

} // namespace

std::string changeClass(std::string_view before, std::string_view after) {
    const Characters a = text::graphemes(before);
    const Characters b = text::graphemes(after);
    std::set<std::string> edits;
    const auto edit = [&](std::size_t i0, std::size_t i1, std::size_t j0, std::size_t j1) {
        if (i0 != i1 || j0 != j1)
            edits.insert(readable(a, i0, i1) + " \u2192 " + readable(b, j0, j1));
    };
    // For example, 2,500 by 2,000 graphemes gives 5,000,000 pairs, which is over the cap, so the
    // fallback is used.
    if (a.size() * b.size() > alignedPairsAtMost) {
        std::size_t start = 0;
        while (start < a.size() && start < b.size() && a[start] == b[start])
            ++start;
        std::size_t endA = a.size(), endB = b.size();
        // This stops at `start`, so the suffix never overlaps the prefix already matched.
        while (endA > start && endB > start && a[endA - 1] == b[endB - 1])
            --endA, --endB;
        edit(start, endA, start, endB);
    } else {
        const auto lengths = commonLengths(a, b);
        std::size_t i = 0, j = 0, editA = 0, editB = 0;
        // On a match the pending run is closed. Otherwise the walk steps along the text that keeps
        // the longer common subsequence, stepping through `after` on ties. For "ab" to "ac" it
        // matches "a", steps past "c", then past "b", and ends with "b" → "c".
        while (i < a.size() || j < b.size()) {
            if (i < a.size() && j < b.size() && a[i] == b[j]) {
                edit(editA, i, editB, j);
                editA = ++i;
                editB = ++j;
            } else if (j < b.size() && (i == a.size() || lengths[i][j + 1] >= lengths[i + 1][j])) {
                ++j;
            } else {
                ++i;
            }
        }
        // This records the unmatched run left at the end of either text.
        edit(editA, i, editB, j);
    }
    return text::joined(std::vector<std::string>(edits.begin(), edits.end()), ", ");
}

} // namespace orvel::bench
