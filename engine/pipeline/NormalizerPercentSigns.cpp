#include "engine/pipeline/Normalizer.h"

#include "core/FormatScanner.h"
#include "core/TextReplacing.h"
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

} // namespace

std::string percentSigns(std::string_view text, std::string_view source) {
    const ScannedText english = FormatScanner::scan(source);
    if (english.placeholders.empty() && english.doubledSigns == 0)
        return text::replacingAll(text, "%%", "%");
    // The source writes a literal percent sign single somewhere: its style cannot be told.
    if (english.runningSigns > 0)
        return std::string(text);
    return doubledPercentSigns(text, FormatScanner::scan(text, english).placeholders);
}

} // namespace orvel::Normalizer
