#include "Orvel/state/LanguageNames.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "core/AsciiCharacters.h"
#include "core/Languages.h"

namespace orvel {
namespace {

// The two-letter codes withdrawn from ISO 639 in favour of another code of the same language, which the
// platform's locale data canonicalise; older programs still write Hebrew as "iw". Codes the locale data
// merely prefer another one for ("tl", "sh", "no") are live and stay as they are.
constexpr std::pair<std::string_view, std::string_view> withdrawnCodes[]{
    {"in", "id"}, {"iw", "he"}, {"ji", "yi"}, {"jw", "jv"}, {"mo", "ro"}};

std::mutex interfaceMutex;
std::optional<std::string> configuredInterfaceLanguage;

bool allOf(std::string_view text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string lowercased(std::string_view text) {
    std::string lowered;
    std::transform(text.begin(), text.end(), std::back_inserter(lowered), lower);
    return lowered;
}

// The current code of a language subtag, in lower case.
std::string currentCode(std::string_view language) {
    std::string code = lowercased(language);
    for (const auto& [withdrawn, current] : withdrawnCodes)
        if (code == withdrawn)
            return std::string(current);
    return code;
}

std::vector<std::string_view> subtags(std::string_view identifier) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= identifier.size(); ++i) {
        if (i == identifier.size() || identifier[i] == '-' || identifier[i] == '_') {
            parts.push_back(identifier.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

bool isLanguageSubtag(std::string_view part) {
    const bool lengthFits = (part.size() >= 2 && part.size() <= 3) || (part.size() >= 5 && part.size() <= 8);
    return lengthFits && allOf(part, text::isAsciiLetter);
}

bool isScriptSubtag(std::string_view part) {
    return part.size() == 4 && allOf(part, text::isAsciiLetter);
}

bool isRegionSubtag(std::string_view part) {
    return (part.size() == 2 && allOf(part, text::isAsciiLetter)) ||
           (part.size() == 3 && allOf(part, text::isAsciiDigit));
}

} // namespace

std::string interfaceLanguage() {
    std::lock_guard lock(interfaceMutex);
    return configuredInterfaceLanguage.value_or("en");
}

void setInterfaceLanguage(std::optional<std::string> language) {
    std::lock_guard lock(interfaceMutex);
    configuredInterfaceLanguage = std::move(language);
}

std::string displayName(std::string_view language) {
    return Languages::displayName(language, interfaceLanguage());
}

std::string withCurrentLanguageCode(std::string_view identifier) {
    const std::string_view language = subtags(identifier).front();
    const std::string current = currentCode(language);
    if (current == lowercased(language))
        return std::string(identifier);
    return current + std::string(identifier.substr(language.size()));
}

std::optional<std::string> normalizedLanguage(std::string_view identifier) {
    const std::vector<std::string_view> parts = subtags(identifier);
    if (!isLanguageSubtag(parts.front()))
        return std::nullopt;
    const std::string language = currentCode(parts.front());

    std::size_t next = 1;
    std::string script;
    if (next < parts.size() && isScriptSubtag(parts[next])) {
        script += upper(parts[next][0]);
        std::transform(parts[next].begin() + 1, parts[next].end(), std::back_inserter(script), lower);
        ++next;
    }
    std::string region;
    if (next < parts.size() && isRegionSubtag(parts[next]))
        std::transform(parts[next].begin(), parts[next].end(), std::back_inserter(region), upper);

    if (language == "zh") {
        if (script.empty())
            script = region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
        return "zh-" + script;
    }
    if (language == "pt")
        return region == "BR" ? "pt-BR" : "pt";
    return language;
}

} // namespace orvel
