#include "engine/pipeline/Normalizer.h"

#include <vector>

#include "core/FormatScanner.h"
#include "core/Unicode.h"

namespace orvel::Normalizer {
namespace {

// Every literal percent sign doubled; the placeholders given and signs already doubled are kept as written.
std::string doubledPercentSigns(std::string_view text, const std::vector<ScannedPlaceholder>& placeholders) {
    auto placeholder = placeholders.begin();
    const auto characters = text::graphemes(text);
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string_view character = characters[i];
        if (character != "%") {
            out.append(character);
            continue;
        }
        if (i + 1 < characters.size() && characters[i + 1] == "%") {
            out.append("%%");
            ++i;
            continue;
        }
        const auto at = static_cast<std::size_t>(character.data() - text.data());
        while (placeholder != placeholders.end() && placeholder->specifier.range.start < at)
            ++placeholder;
        if (placeholder == placeholders.end() || placeholder->specifier.range.start != at) {
            out.append("%%");
            continue;
        }
        const FormatSpecifier& specifier = placeholder->specifier;
        out.append(specifier.raw);
        while (i + 1 < characters.size() &&
               static_cast<std::size_t>(characters[i + 1].data() - text.data()) < specifier.range.end)
            ++i;
        // A mark that combines with the placeholder's last character is no part of the placeholder
        // but must not be lost with it.
        const std::string_view last = characters[i];
        const auto lastEnd = static_cast<std::size_t>(last.data() - text.data()) + last.size();
        if (lastEnd > specifier.range.end)
            out.append(text.substr(specifier.range.end, lastEnd - specifier.range.end));
    }
    return out;
}

// Every "%%" made single, except where the single sign would begin a placeholder ("%%e", "%%d"): the
// source has none, so the app would fill one or show it as written.
std::string singlePercentSigns(std::string_view text) {
    std::string single;
    single.reserve(text.size());
    std::vector<std::size_t> fromPairs; // where a single sign made of a pair stands
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, 2) == "%%") {
            fromPairs.push_back(single.size());
            single += '%';
            at += 2;
        } else {
            single += text[at++];
        }
    }
    if (fromPairs.empty())
        return single;
    const auto placeholders = FormatScanner::scan(single).placeholders;
    std::string out;
    out.reserve(text.size());
    std::size_t copied = 0;
    auto placeholder = placeholders.begin();
    for (const std::size_t at : fromPairs) {
        while (placeholder != placeholders.end() && placeholder->specifier.range.start < at)
            ++placeholder;
        if (placeholder == placeholders.end() || placeholder->specifier.range.start != at)
            continue;
        out.append(single, copied, at - copied).append("%%");
        copied = at + 1;
    }
    out.append(single, copied);
    return out;
}

} // namespace

std::string percentSigns(std::string_view text, std::string_view source) {
    const ScannedText english = FormatScanner::scan(source);
    if (english.placeholders.empty() && english.doubledSigns == 0)
        return singlePercentSigns(text);
    // The source writes a literal percent sign single somewhere: its style cannot be told.
    if (english.runningSigns > 0)
        return std::string(text);
    return doubledPercentSigns(text, FormatScanner::scan(text, english).placeholders);
}

} // namespace orvel::Normalizer
