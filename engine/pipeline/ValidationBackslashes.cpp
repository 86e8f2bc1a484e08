/*
 * Scans each answer text for its escapes and sets them against the source's escapes, which were
 * scanned once beforehand; the first text with an escape the source does not account for returns
 * the one fixed sentence.
 */
#include "engine/pipeline/ValidationBackslashes.h"

namespace orvel::Validation {

std::optional<std::string> backslashProblem(const std::vector<std::string_view>& texts,
                                            const ScannedText& source) {
    for (const auto text : texts) {
        if (!FormatScanner::unmatchedEscapes(FormatScanner::escapes(text), source.escapes).empty())
            return "write every character as itself, without a backslash that the source does not have";
    }
    return std::nullopt;
}

} // namespace orvel::Validation
