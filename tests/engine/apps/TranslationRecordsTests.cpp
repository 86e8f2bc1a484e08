/*
 * Checks the stored records behind translation projects. For StringTranslation, it covers
 * emptiness, the text shown for plural-only entries, JSON that writes only present optional keys
 * and strict decoding, and equality and hashing over every field. For TranslationProject, it
 * covers decoding defaults, round-trip encoding, and how the English of source strings is
 * recorded. A run records it through recordSource. An update builds an UpdateRecord, takes a
 * ProjectDelta::Recorded holding either a whole record or only the differing ids, and lays it into
 * the project. AppNotes is checked for its two required keys.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "core/OrvelProtocol.h"
#include "engine/apps/AppNotes.h"
#include "engine/apps/ProjectDelta.h"
#include "engine/apps/TranslationProject.h"
#include "engine/apps/UpdateRecord.h"

namespace orvel {
namespace {

// A fixed instant with a millisecond part, so the encoded "updated" field can be compared as exact
// text.
const Date someDate = *Dates::parseIso8601("2025-03-01T14:05:09.120Z");

// A person's translation made from "Open", with every required field set, so encoding and decoding
// always have origin, source and updated.
StringTranslation personText(std::string text) {
    StringTranslation translation;
    translation.text = std::move(text);
    translation.origin = StringTranslation::Origin::person;
    translation.source = "Open";
    translation.updated = someDate;
    return translation;
}

// The text is absent, not empty, so only the plural forms decide emptiness and display text.
StringTranslation pluralOnly(std::map<std::string, std::string> forms) {
    StringTranslation translation = personText("");
    translation.text.reset();
    translation.plural = std::move(forms);
    return translation;
}

// A translation is empty when neither its text nor any of its plural forms holds characters. That
// includes having no forms at all.
TEST(StringTranslation, IsEmptyAndDisplayText) {
    EXPECT_TRUE(personText("").isEmpty());
    EXPECT_FALSE(personText("Öffnen").isEmpty());
    EXPECT_TRUE(pluralOnly({{"one", ""}, {"other", ""}}).isEmpty());
    EXPECT_TRUE(pluralOnly({}).isEmpty());

    auto emptyTextWithForm = pluralOnly({{"one", ""}, {"other", "%lld Dateien"}});
    emptyTextWithForm.text = "";
    // One non-empty form is enough, even beside an empty text.
    EXPECT_FALSE(emptyTextWithForm.isEmpty());
    // A present text wins even when it is empty.
    EXPECT_EQ(emptyTextWithForm.displayText(), "");

    // Without a text, the "other" form is shown.
    EXPECT_EQ(pluralOnly({{"one", "%lld Datei"}, {"other", "%lld Dateien"}}).displayText(), "%lld Dateien");
    // With no "other" form, the only form present is shown.
    EXPECT_EQ(pluralOnly({{"few", "%lld plik"}}).displayText(), "%lld plik");
    EXPECT_EQ(pluralOnly({}).displayText(), "");
    EXPECT_EQ(personText("Öffnen").displayText(), "Öffnen");
}

// Absent optionals (plural, model, text) must not appear as keys at all, not even as null.
TEST(StringTranslation, EncodesOnlyPresentOptionalKeys) {
    const auto encoded = json::parse(OrvelProtocol::encode(personText("Öffnen")));
    EXPECT_EQ(encoded, json::parse(R"({"origin": "person", "source": "Open", "text": "Öffnen",
                                       "updated": "2025-03-01T14:05:09.120Z"})"));

    auto byModel = pluralOnly({{"other", "%lld Dateien"}});
    byModel.origin = StringTranslation::Origin::model;
    byModel.model = "gpt-test";
    const auto pluralJson = json::parse(OrvelProtocol::encode(byModel));
    EXPECT_FALSE(pluralJson.contains("text"));
    EXPECT_EQ(pluralJson["model"], "gpt-test");
    EXPECT_EQ(pluralJson["origin"], "model");
    // A plural-only model translation survives a round trip unchanged.
    EXPECT_EQ(OrvelProtocol::decode<StringTranslation>(OrvelProtocol::encode(byModel)), byModel);
}

TEST(StringTranslation, DecodingRequiresOriginSourceAndDate) {
    // Without "updated", decoding fails.
    EXPECT_THROW(OrvelProtocol::decode<StringTranslation>(R"({"origin": "person", "source": "Open"})"),
                 json::DecodingError);
    // Origin names are matched exactly, so a capitalised "Person" is refused.
    EXPECT_THROW(OrvelProtocol::decode<StringTranslation>(
                     R"({"origin": "Person", "source": "Open", "updated": "2025-03-01T14:05:09Z"})"),
                 json::DecodingError);
    // An explicit null text decodes as absent, just like a missing plural.
    const auto decoded = OrvelProtocol::decode<StringTranslation>(
        R"({"origin": "model", "source": "Open", "updated": "2025-03-01T14:05:09Z", "text": null})");
    EXPECT_FALSE(decoded.text);
    EXPECT_FALSE(decoded.plural);
    EXPECT_EQ(decoded.origin, StringTranslation::Origin::model);
}

// Each variant changes exactly one of the six fields. All must differ from the base, and the set
// must hold all seven values apart.
TEST(StringTranslation, EqualityAndHashCoverEveryField) {
    const auto base = personText("Öffnen");
    std::vector<StringTranslation> variants(6, base);
    variants[0].text = "Offen";
    variants[1].plural = std::map<std::string, std::string>{{"other", "Öffnen"}};
    variants[2].origin = StringTranslation::Origin::model;
    variants[3].model = "m";
    variants[4].source = "Opens";
    // One millisecond is enough to make the update times differ.
    variants[5].updated += std::chrono::milliseconds(1);
    std::unordered_set<StringTranslation> set{base};
    for (const auto& variant : variants) {
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), 7u);
    // A separately built equal value must hash and compare equal to the stored base.
    EXPECT_TRUE(set.contains(personText("Öffnen")));
}

// Only app and language are required. Missing maps decode empty, the style takes its default, and
// sourceText and appVersion stay absent.
TEST(TranslationProject, DecodingDefaults) {
    const auto project = OrvelProtocol::decode<TranslationProject>(R"({"app": "com.example.Notes",
                                                                       "language": "de"})");
    EXPECT_EQ(project.app, "com.example.Notes");
    EXPECT_EQ(project.language, "de");
    EXPECT_TRUE(project.translations.empty());
    EXPECT_TRUE(project.terms.empty());
    EXPECT_TRUE(project.retired.empty());
    EXPECT_FALSE(project.sourceText);
    EXPECT_FALSE(project.appVersion);
    EXPECT_EQ(project.style, TranslationStyle{});

    // An explicit null for style or a map decodes like a missing key.
    const auto nulls = OrvelProtocol::decode<TranslationProject>(
        R"({"app": "a", "language": "de", "style": null, "translations": null, "retired": null})");
    EXPECT_EQ(nulls.style, TranslationStyle{});
    EXPECT_TRUE(nulls.translations.empty());

    // Required keys and strictly decoded present keys.
    EXPECT_THROW(OrvelProtocol::decode<TranslationProject>(R"({"app": "a"})"), json::DecodingError);
    // A present style must be complete; here address is missing.
    EXPECT_THROW(OrvelProtocol::decode<TranslationProject>(
                     R"({"app": "a", "language": "de", "style": {"terms": "keepCommon"}})"),
                 json::DecodingError);
    // The entry under a table-\x1F-key id lacks "updated", and that fails the whole project.
    EXPECT_THROW(OrvelProtocol::decode<TranslationProject>(
                     R"({"app": "a", "language": "de",
                         "translations": {"T\u001fk": {"origin": "model", "source": "x"}}})"),
                 json::DecodingError);
}

// Maps are always written, even when empty, while absent optionals are left out.
TEST(TranslationProject, EncodesEveryMapAndOnlyPresentOptionals) {
    TranslationProject project;
    project.app = "com.example.Notes";
    project.language = "de";
    auto encoded = json::parse(OrvelProtocol::encode(project));
    for (const char* key : {"translations", "terms", "retired"})
        EXPECT_EQ(encoded[key], json::Json::object()) << key;
    EXPECT_EQ(encoded["style"], json::parse(R"({"terms": "keepCommon", "address": "informal"})"));
    EXPECT_FALSE(encoded.contains("sourceText"));
    EXPECT_FALSE(encoded.contains("appVersion"));

    project.sourceText.emplace();
    project.appVersion = "1.2 (57)";
    // Ids are the table, the 0x1F separator, then the key.
    project.translations.emplace(std::string("Main\x1F") + "Open", personText("Öffnen"));
    project.retired.emplace(std::string("Old\x1F") + "Close", personText("Schließen"));
    project.terms.emplace("File", "Datei");
    project.style = {TranslationStyle::Terms::translateAll, TranslationStyle::Address::formal};
    const std::string text = OrvelProtocol::encode(project);
    encoded = json::parse(text);
    // An engaged but empty sourceText is written as an empty object, which keeps it apart from an
    // absent one.
    EXPECT_EQ(encoded["sourceText"], json::Json::object());

    const auto decoded = OrvelProtocol::decode<TranslationProject>(text);
    EXPECT_EQ(decoded.translations, project.translations);
    EXPECT_EQ(decoded.retired, project.retired);
    EXPECT_EQ(decoded.terms, project.terms);
    EXPECT_EQ(decoded.style, project.style);
    EXPECT_EQ(decoded.sourceText, project.sourceText);
    EXPECT_EQ(decoded.appVersion, project.appVersion);
}

// What is recorded as the English of a project, by a run (every string to translate) and by an update
// (only what it leaves translated, and what was recorded before). Ids are "Main" plus the key.
TEST(TranslationProject, RecordsTheEnglishOfTheStringsToTranslateTheFirstOfEqualIdsWinning) {
    using Texts = std::map<std::string, std::string>;
    // strings lists key, English and whether the string is to be translated. translated maps keys
    // to translation text, where an empty text is an empty translation. before is the English
    // recorded before, keyed by id; nullopt means nothing was recorded. The last two fields are
    // the expected records, keyed by key.
    struct Case {
        const char* name;
        // Key, English, whether it is to be translated.
        std::vector<std::tuple<std::string, std::string, bool>> strings;
        // Key to translation text (empty: an empty translation).
        Texts translated;
        std::optional<Texts> before;
        Texts recordedByARun;
        Texts recordedByAnUpdate;
    };
    // In the fourth case, b's translation is empty and c has none, and nothing was recorded
    // before, so an update records only a. In the fifth case, b was recorded before, so it keeps a
    // place with its new English, while "z" was recorded but is gone and drops out.
    const std::vector<Case> cases{
        {"translated strings in any order",
         {{"b", "Bee", true}, {"a", "Ay", true}},
         {{"a", "A"}, {"b", "B"}},
         std::nullopt,
         {{"a", "Ay"}, {"b", "Bee"}},
         {{"a", "Ay"}, {"b", "Bee"}}},
        {"a string not to translate is left out",
         {{"a", "Ay", false}, {"b", "Bee", true}},
         {{"a", "A"}, {"b", "B"}},
         std::nullopt,
         {{"b", "Bee"}},
         {{"b", "Bee"}}},
        {"the first of equal ids wins",
         {{"a", "First", true}, {"a", "Second", true}},
         {{"a", "A"}},
         std::nullopt,
         {{"a", "First"}},
         {{"a", "First"}}},
        {"an untranslated string never recorded is left out by an update",
         {{"a", "Ay", true}, {"b", "Bee", true}, {"c", "See", true}},
         {{"a", "A"}, {"b", ""}},
         Texts{},
         {{"a", "Ay"}, {"b", "Bee"}, {"c", "See"}},
         {{"a", "Ay"}}},
        {"an untranslated string recorded before takes its new English",
         {{"a", "Ay", true}, {"b", "New bee", true}, {"c", "See", true}},
         {{"a", "A"}},
         Texts{{"Main\x1F"
                "b",
                "Old bee"},
               {"Main\x1F"
                "z",
                "Gone"}},
         {{"a", "Ay"}, {"b", "New bee"}, {"c", "See"}},
         {{"a", "Ay"}, {"b", "New bee"}}},
        {"English recorded before as it stands is not handed over again",
         {{"a", "Ay", true}, {"b", "Bee", true}},
         {{"a", "A"}, {"b", "B"}},
         Texts{{"Main\x1F"
                "a",
                "Ay"},
               {"Main\x1F"
                "b",
                "Old bee"}},
         {{"a", "Ay"}, {"b", "Bee"}},
         {{"a", "Ay"}, {"b", "Bee"}}},
    };
    // Turns keys into "Main" ids so expectations can be written by key.
    const auto withIds = [](const Texts& byKey) {
        Texts byID;
        for (const auto& [key, text] : byKey)
            byID.emplace("Main\x1F" + key, text);
        return byID;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SourceString> strings;
        for (const auto& [key, english, translate] : c.strings) {
            SourceString string;
            string.table = "Main";
            string.key = key;
            string.text = english;
            string.translate = translate;
            strings.push_back(string);
        }
        TranslationProject project;
        for (const auto& [key, text] : c.translated)
            project.translations.emplace("Main\x1F" + key, personText(text));
        project.sourceText = c.before;
        TranslationProject run = project;
        // A run records every string to translate with its current English and sets the app
        // version.
        run.recordSource(strings, "2.0");
        EXPECT_EQ(run.sourceText, withIds(c.recordedByARun));
        EXPECT_EQ(run.appVersion, "2.0");
        const std::optional<Texts> before = project.sourceText;
        // An update starts from the English recorded before. take hands over either a whole record
        // (none before) or only what differs.
        ProjectDelta::Recorded recorded = UpdateRecord(strings, project.sourceText).take(project, "2.0");
        // Where English was recorded before, only what differs from it is handed over.
        EXPECT_EQ(recorded.sourceText.has_value(), !before);
        if (before) {
            // Expected differences: ids with new or changed English map to that English, and ids
            // recorded before but no longer kept map to nullopt.
            std::map<std::string, std::optional<std::string>> differs;
            for (const auto& [id, text] : withIds(c.recordedByAnUpdate))
                if (!before->contains(id) || before->at(id) != text)
                    differs.emplace(id, text);
            for (const auto& [id, _] : *before)
                if (!withIds(c.recordedByAnUpdate).contains(id))
                    differs.emplace(id, std::nullopt);
            EXPECT_EQ(recorded.changed, differs);
        }
        // Laying the handed-over record into the project must give the same record a whole update
        // would.
        std::move(recorded).layInto(project);
        EXPECT_EQ(project.sourceText, withIds(c.recordedByAnUpdate));
        EXPECT_EQ(project.appVersion, "2.0");
    }
}

// Both "notes" and the term list are required. An encoded value decodes back to an equal one.
TEST(AppNotes, BothKeysAreRequired) {
    EXPECT_THROW(OrvelProtocol::decode<AppNotes>(R"({"notes": "Formal tone"})"), json::DecodingError);
    const AppNotes notes{"Formal tone", {AppManifest::Term{"Inbox", "the mail folder", false}}};
    EXPECT_EQ(OrvelProtocol::decode<AppNotes>(OrvelProtocol::encode(notes)), notes);
    EXPECT_NE(notes, AppNotes{});
}

} // namespace
} // namespace orvel
