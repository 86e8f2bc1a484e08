/*
 * Replaces each match of the variable pattern with a numbered token "⟦n⟧" and keeps the matched
 * texts in text order, so that unmaskVariables can later put them back into the model's answer.
 * Both directions spell the token the same way through token(), and token n always stands for the
 * variable at index n-1. A masked text and its variable list belong together: unmasking with
 * another list puts other texts in place of the tokens.
 */
#include "engine/pipeline/VariableMasking.h"

#include "core/AsciiCharacters.h"
#include "core/Numbers.h"
#include "core/Regex.h"
#include "core/RegexCache.h"

namespace orvel::VariableMasking {
namespace {

constexpr std::string_view tokenOpen = "⟦";
constexpr std::string_view tokenClose = "⟧";

} // namespace

std::string token(std::size_t number) {
    return std::string(tokenOpen) + std::to_string(number) + std::string(tokenClose);
}

Masked maskVariables(std::string_view text) {
    Masked masked;
    const CompiledRegex pattern = RegexCache::regex(variablePattern);
    // Without a compiled pattern the text is kept whole and no variables are listed, and unmasking
    // then returns the answer unchanged.
    if (!pattern) {
        masked.text = std::string(text);
        return masked;
    }
    // Tokens are written while the text is copied, never through a stand-in character, so that a
    // character already in the text can never be taken for a variable's place.
    std::size_t copied = 0;
    for (const auto& match : regex::allMatches(*pattern, text)) {
        masked.text.append(text.substr(copied, match.range.start - copied));
        masked.variables.emplace_back(match.text(text));
        // The number is the list's size after the push, so the first variable becomes "⟦1⟧" and
        // the second "⟦2⟧".
        masked.text += token(masked.variables.size());
        copied = match.range.end;
    }
    masked.text.append(text.substr(copied));
    return masked;
}

std::string unmaskVariables(std::string_view answer, const std::vector<std::string>& variables) {
    if (variables.empty())
        return std::string(answer);
    std::string out;
    std::size_t copied = 0;
    std::size_t at = answer.find(tokenOpen);
    while (at != std::string_view::npos) {
        const std::size_t digitsStart = at + tokenOpen.size();
        std::size_t digitsEnd = digitsStart;
        // The digits are read greedily, so a token open mark with no digit after it gives an empty
        // run, which can never equal the spelling that to_string produces.
        while (digitsEnd < answer.size() && text::isAsciiDigit(answer[digitsEnd]))
            ++digitsEnd;
        const std::string_view digits = answer.substr(digitsStart, digitsEnd - digitsStart);
        const auto number = parseNumber<std::size_t>(digits);
        // Only the exact spelling of a token counts: "⟦01⟧" is not token 1.
        const bool isToken = number && *number >= 1 && *number <= variables.size() &&
                             std::to_string(*number) == digits &&
                             answer.substr(digitsEnd).starts_with(tokenClose);
        if (isToken) {
            out.append(answer.substr(copied, at - copied));
            out += variables[*number - 1];
            copied = digitsEnd + tokenClose.size();
            at = answer.find(tokenOpen, copied);
        } else {
            // The search resumes just after the open mark, not after the digits. In "⟦⟦1⟧" the
            // first mark has no digits, and the second mark, which starts at byte 3, is still
            // found and replaced.
            at = answer.find(tokenOpen, digitsStart);
        }
    }
    // This copies the rest of the answer after the last replaced token, or the whole answer when
    // no token matched.
    out.append(answer.substr(copied));
    return out;
}

} // namespace orvel::VariableMasking
