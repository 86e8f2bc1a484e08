/*
 * Tests language naming: normalizedLanguage reduces an identifier to a lowercase language code,
 * keeping only a Chinese script or Brazilian Portuguese beyond it and rejecting malformed input.
 * displayName names a code in the configured interface language, or in English when none is set.
 */
#include "Orvel/state/LanguageNames.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvel {
namespace {

using namespace std::string_literals;

TEST(LanguageNames, NormalizedLanguageKeepsChineseScriptsAndBrazilianPortugueseOnly) {
    struct Case {
        std::string identifier;
        std::optional<std::string> expected;
    };
    // Chinese takes its script from an explicit script subtag before its region, with TW, HK and
    // MO meaning Hant and any other Chinese meaning Hans; iw, in, ji, jw and mo become he, id, yi,
    // jv and ro; subtags of 1, 4 or 9 letters, digits, a leading hyphen, non-ASCII letters and NUL
    // bytes give nullopt, the s suffix keeping each NUL inside its string.
    const std::vector<Case> cases{
        {"zh-Hans", "zh-Hans"},
        {"zh_CN", "zh-Hans"},
        {"zh", "zh-Hans"},
        {"zh-Hant", "zh-Hant"},
        {"zh-TW", "zh-Hant"},
        {"zh_HK", "zh-Hant"},
        {"zh-MO", "zh-Hant"},
        {"zh-Hant-CN", "zh-Hant"},
        {"zh-hans-tw", "zh-Hans"},
        {"pt-BR", "pt-BR"},
        {"pt_BR", "pt-BR"},
        {"pt-br", "pt-BR"},
        {"pt-PT", "pt"},
        {"pt", "pt"},
        {"de-AT", "de"},
        {"sr-Latn", "sr"},
        {"es-419", "es"},
        {"en", "en"},
        {"DE", "de"},
        {"fil-PH", "fil"},
        {"abcde", "abcde"},
        {"IW-il", "he"},
        {"in_ID", "id"},
        {"ji", "yi"},
        {"jw", "jv"},
        {"mo-MD", "ro"},
        // Whatever follows a sound language subtag is dropped, so none of it reaches a file name.
        {"de-../x", "de"},
        {"", std::nullopt},
        {"a", std::nullopt},
        {"abcd", std::nullopt},
        {"abcdefghi", std::nullopt},
        {"../x", std::nullopt},
        {"de/../../x", std::nullopt},
        {"..", std::nullopt},
        {"-de", std::nullopt},
        {"d3", std::nullopt},
        {"de\0x"s, std::nullopt},
        {"\0"s, std::nullopt},
        {"dé", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.identifier);
        EXPECT_EQ(normalizedLanguage(c.identifier), c.expected);
    }
}

TEST(LanguageNames, DisplayNameIsInTheInterfaceLanguageOrTheCodeItself) {
    struct Case {
        std::optional<std::string> interface;
        std::string code;
        std::string expected;
    };
    // A code that has no known name, such as xx or qqq, comes back unchanged in whichever language
    // is configured.
    const std::vector<Case> cases{
        {std::nullopt, "fr", "French"},
        {"de", "fr", "Französisch"},
        {std::nullopt, "pt-BR", "Portuguese (Brazil)"},
        {std::nullopt, "zh-Hant", "Chinese (Traditional)"},
        {"fr", "de", "allemand"},
        {std::nullopt, "xx", "xx"},
        {"de", "qqq", "qqq"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code + " in " + c.interface.value_or("no configured language"));
        setInterfaceLanguage(c.interface);
        // With no language configured, interfaceLanguage reports en.
        EXPECT_EQ(interfaceLanguage(), c.interface.value_or("en"));
        EXPECT_EQ(displayName(c.code), c.expected);
    }
    // Clears the configured language so that later tests start without one.
    setInterfaceLanguage(std::nullopt);
}

} // namespace
} // namespace orvel
