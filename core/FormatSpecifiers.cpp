/*
 * Reads printf-style placeholders with one of two regular expressions, each compiled once, and
 * builds a FormatSpecifier from the groups of a match. forEachPercentSign walks a text split into
 * characters: it reports each "%%" and hands every other "%", with what reads as a placeholder
 * from it, to a callback that decides whether the walk skips past that placeholder. parse keeps
 * every match of the listed forms, and typeClass, signature, countArgument and countValueType
 * compare texts by what parse gives. The hash mixes every field of a specifier.
 */
#include "core/FormatSpecifiers.h"

#include <algorithm>

#include "core/Hash.h"
#include "core/Numbers.h"
#include "core/Unicode.h"

namespace orvel {
namespace {

// Group 1 holds the position digits, group 2 the body, group 3 the length modifier and group 4 the
// conversion; a "#@…@" body fills neither of the last two. For "%1$-5.2lf", group 1 is "1", group
// 3 is "l" and group 4 is "f".
constexpr std::string_view specifierPattern =
    R"(%(?:(\d+)\$)?(#@[^@]+@|[-+0#]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(hh|h|ll|l|q|L|z|t|j)?([@dDiuUxXoOfFeEgGcCsSpaA])))";

// The same with the space and apostrophe flags and a precision whose digits are left out (it is 0).
constexpr std::string_view everySpecifierPattern =
    R"(%(?:(\d+)\$)?(#@[^@]+@|[-+0#' ]*(?:\d+|\*)?(?:\.(?:\d+|\*)?)?(hh|h|ll|l|q|L|z|t|j)?([@dDiuUxXoOfFeEgGcCsSpaA])))";

// Function-local statics compile each pattern on first use only, and the language makes that first
// initialization thread-safe.
const icu::RegexPattern& pattern(FormatSpecifiers::Reading reading) {
    static const CompiledRegex listed = RegexCache::regex(specifierPattern);
    static const CompiledRegex every = RegexCache::regex(everySpecifierPattern);
    return reading == FormatSpecifiers::Reading::listed ? *listed : *every;
}

// Only ASCII digits that fit a 64-bit integer make a position.
std::optional<std::int64_t> readPosition(std::optional<std::string_view> digits) {
    return digits ? parseNumber<std::int64_t>(*digits) : std::nullopt;
}

// Only the last letter counts, so "%lld" and "%hx" are whole numbers while "%D", "%U" and "%O" are
// not.
bool endsWithIntegerConversion(std::string_view type) {
    return !type.empty() && std::string_view("diuxXo").find(type.back()) != std::string_view::npos;
}

// The first whole-number placeholder in text order, or none when the text has no such placeholder.
std::optional<std::size_t> countPlaceholderIndex(const std::vector<FormatSpecifier>& specifiers) {
    for (std::size_t i = 0; i < specifiers.size(); ++i)
        if (specifiers[i].isWholeNumber())
            return i;
    return std::nullopt;
}

} // namespace

bool FormatSpecifier::isWholeNumber() const {
    return endsWithIntegerConversion(type);
}

namespace FormatSpecifiers {

std::optional<FormatSpecifier> readAt(std::string_view text, std::size_t at, Reading reading) {
    auto match = regex::matchAt(pattern(reading), text, at);
    if (!match)
        return std::nullopt;
    FormatSpecifier specifier;
    specifier.raw = std::string(match->text(text));
    specifier.position = readPosition(match->group(text, 1));
    const std::string_view body = match->group(text, 2).value_or("");
    // A "#@…@" body is kept whole as the type; otherwise the type is modifier plus conversion, so
    // "%05.2ld" gives "ld" and its flags, width and precision stay only in `raw`.
    if (body.starts_with("#@"))
        specifier.type = std::string(body);
    else
        specifier.type =
            std::string(match->group(text, 3).value_or("")) + std::string(match->group(text, 4).value_or(""));
    // The byte range of the whole match in the text, from the "%" on.
    specifier.range = match->range;
    return specifier;
}

void forEachPercentSign(std::string_view text, const std::vector<std::string_view>& characters,
                        Reading reading, const std::function<void()>& onDoubled,
                        const std::function<bool(std::size_t, std::optional<FormatSpecifier>&)>& onSign) {
    const auto offsetOf = [&](std::size_t i) {
        return static_cast<std::size_t>(characters[i].data() - text.data());
    };
    std::size_t i = 0;
    while (i < characters.size()) {
        if (characters[i] != "%") {
            ++i;
            continue;
        }
        // Both signs are stepped over, so in "%%d" the second "%" never starts a placeholder and
        // "d" is plain text.
        if (i + 1 < characters.size() && characters[i + 1] == "%") {
            onDoubled();
            i += 2;
            continue;
        }
        auto specifier = readAt(text, offsetOf(i), reading);
        // The end is read before the callback runs, because the callback may move the specifier
        // out, as parse does.
        const std::size_t end = specifier ? specifier->range.end : 0;
        // A refused sign steps one character only, so the letters after a refused "%ige" are
        // walked as text.
        if (!onSign(i, specifier)) {
            ++i;
            continue;
        }
        // Continue with the first character that starts at or after the end of the placeholder.
        while (i < characters.size() && offsetOf(i) < end)
            ++i;
    }
}

// The listed reading is used here, so "% d", "%'d" and "%.f" are not placeholders for parse.
std::vector<FormatSpecifier> parse(std::string_view text) {
    std::vector<FormatSpecifier> result;
    if (text.find('%') == std::string_view::npos)
        return result;
    // A "%" counts only as a character of its own: one carrying a combining mark is not a "%".
    forEachPercentSign(
        text, text::graphemes(text), Reading::listed, [] {},
        [&](std::size_t, std::optional<FormatSpecifier>& specifier) {
            if (!specifier)
                return false;
            result.push_back(std::move(*specifier));
            return true;
        });
    return result;
}

// The modifier is dropped for numbers, so "%ld" and "%d" both give "int", while "x" and "X" stay
// apart as "hexx" and "hexX"; "%ls" keeps "ls".
std::string typeClass(std::string_view type) {
    if (type.empty())
        return {};
    switch (type.back()) {
    case 'd':
    case 'i':
    case 'D':
        return "int";
    case 'u':
    case 'U':
        return "uint";
    case 'x':
    case 'X':
    case 'o':
    case 'O':
        return std::string("hex") + type.back();
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return "float";
    default:
        return std::string(type);
    }
}

// Sorting makes "%s %d" and "%d %s" both give {"int", "s"}; repeats are kept, so "%d %d" differs
// from "%d".
std::vector<std::string> signature(std::string_view text) {
    std::vector<std::string> classes;
    for (const auto& specifier : parse(text))
        classes.push_back(typeClass(specifier.type));
    std::sort(classes.begin(), classes.end());
    return classes;
}

// "%s of %d" gives 2, its place among all placeholders; "%2$d of %1$s" gives the written position
// 2.
std::optional<std::int64_t> countArgument(std::string_view text) {
    const auto specifiers = parse(text);
    const auto index = countPlaceholderIndex(specifiers);
    if (!index)
        return std::nullopt;
    if (specifiers[*index].position)
        return specifiers[*index].position;
    return static_cast<std::int64_t>(*index + 1);
}

std::optional<std::string> countValueType(std::string_view text) {
    const auto specifiers = parse(text);
    const auto index = countPlaceholderIndex(specifiers);
    if (!index)
        return std::nullopt;
    return specifiers[*index].type;
}

} // namespace FormatSpecifiers
} // namespace orvel

std::size_t std::hash<orvel::FormatSpecifier>::operator()(const orvel::FormatSpecifier& s) const noexcept {
    std::size_t seed = 0;
    orvel::hashCombine(seed, s.raw);
    // Hashing presence apart keeps a written position 0 from hashing as no position.
    orvel::hashCombine(seed, s.position.has_value());
    orvel::hashCombine(seed, s.position.value_or(0));
    orvel::hashCombine(seed, s.type);
    orvel::hashCombine(seed, s.range.start);
    orvel::hashCombine(seed, s.range.end);
    return seed;
}
