/*
 * Three readers of one text: the matches of a pattern compiled through the shared regex cache, and
 * two views of the format scanner's result, namely its count of running percent signs and the raw
 * spelling of each placeholder.
 */
#include "engine/pipeline/ValidationLists.h"

#include <algorithm>

#include "core/FormatScanner.h"
#include "core/Regex.h"
#include "core/RegexCache.h"
#include "core/TextPieces.h"

namespace orvel::Validation {

std::vector<std::string> variables(std::string_view text, std::string_view pattern) {
    std::vector<std::string> found;
    const CompiledRegex compiled = RegexCache::regex(pattern);
    if (!compiled)
        return found;
    for (const auto& match : regex::allMatches(*compiled, text))
        found.emplace_back(match.text(text));
    // Sorting makes the order of the variables in the text irrelevant, so two texts holding the
    // same variables in a different order give equal vectors.
    std::sort(found.begin(), found.end());
    return found;
}

std::size_t lonePercentCount(std::string_view text) {
    return FormatScanner::scan(text).runningSigns;
}

std::string placeholderList(std::string_view text) {
    std::vector<std::string> raws;
    // The scanned result is a temporary that no one reads again, so each raw spelling is moved out
    // of it instead of copied.
    for (auto& placeholder : FormatScanner::scan(text).placeholders)
        raws.push_back(std::move(placeholder.specifier.raw));
    return raws.empty() ? std::string("(none)") : text::joined(raws, " ");
}

} // namespace orvel::Validation
