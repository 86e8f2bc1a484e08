/*
 * Tests TranslationJob::translateBatch against a loopback server. Each string becomes an item with
 * a batch id and masked variables, plus any context, key, current translation, feedback, plural
 * description or macOS wordings. The answer is matched back by id, unmasked, normalised and
 * checked, and failing items are sent once more with a "problem". The result maps string ids to
 * translations or to failure reasons, and an HTTP failure in either pass throws. The fixture's
 * answers() picks each reply by whether the request is that re-ask.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/Cancellation.h"
#include "engine/model/ChatError.h"
#include "engine/model/PluralExamples.h"
#include "engine/model/TranslateRequest.h"
#include "engine/pipeline/TranslationJob.h"
#include "tests/engine/pipeline/LoopbackJobTest.h"
#include "tests/support/LoopbackServer.h"

using namespace orvel;
using orvel::testing::completionBody;
using orvel::testing::LoopbackJobTest;
using orvel::testing::LoopbackServer;
using orvel::testing::mainId;
using orvel::testing::mainString;
using orvel::testing::RecordedRequest;
using orvel::testing::Reply;
using orvel::testing::userOf;

namespace {

using Forms = std::map<std::string, std::string>;

SourceString plural(std::string key, std::string text, Forms forms) {
    SourceString value = mainString(std::move(key), std::move(text));
    value.plural = std::move(forms);
    return value;
}

json::Json itemsOf(const RecordedRequest& request) {
    return orvel::testing::translateItemsOf(request);
}

// A re-ask is recognised by its first item carrying "problem"; the first pass never sends that
// field.
bool isReask(const RecordedRequest& request) {
    return itemsOf(request)[0].contains("problem");
}

Reply answer(const std::string& translationsJson) {
    return {200, completionBody("{\"translations\": " + translationsJson + "}")};
}

class TranslateBatch : public LoopbackJobTest {
  protected:
    TranslateBatch() : LoopbackJobTest(false, false) {}

    // Answers the first request with `first` and the re-ask with `reask`.
    void answers(const std::string& first, const std::string& reask = "[]") {
        // Both texts are captured by copy, because the handler is called after answers() has
        // returned.
        server.respond(
            [=](const RecordedRequest& request) { return answer(isReask(request) ? reask : first); });
    }

    // The existing translations and feedback are keyed by string id, as mainId gives it.
    TranslationJob::BatchResult translate(const std::vector<SourceString>& batch,
                                          const std::map<std::string, StringTranslation>& existing = {},
                                          const std::map<std::string, std::string>& feedback = {}) {
        return job.translateBatch(batch, "SYSTEM", existing, feedback, {});
    }
};

} // namespace

TEST_F(TranslateBatch, SendsOneItemPerStringWithItsContextAndTerms) {
    Occurrence place;
    place.screen = "Browser";
    place.role = "button";
    job.context.occurrences[mainId("open")] = {place};
    // Only "files" occurs in the batch, so the words before "Translate these" list that term
    // alone, without "Library".
    job.terms = {{"files", "Dateien"}, {"Library", "Mediathek"}};
    SourceString remove = mainString("delete", "Delete ${count} files");
    remove.comment = "Toolbar";
    StringTranslation current;
    current.text = "Offen";
    const std::vector<SourceString> batch{
        remove, mainString("open", "Open"), mainString("has space", "%d items"),
        plural("files", "%d files", {{"one", "%d file"}, {"other", "%d files"}})};
    answers(R"([{"id": "1", "text": "Lösche ⟦1⟧ Dateien"}, {"id": "2", "text": "Öffnen"},
                {"id": "3", "text": "%d Objekte"},
                {"id": "4", "plural": {"one": "%d Datei", "other": "%d Dateien"}}])");

    // The existing text and feedback keyed by "open" appear on item 2 as "current" and "feedback".
    const auto result = translate(batch, {{mainId("open"), current}}, {{mainId("open"), "use the verb"}});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].json()["messages"][0]["content"], "SYSTEM");
    EXPECT_EQ(userOf(requests[0]).substr(0, userOf(requests[0]).find("Translate these")),
              Prompt::termWords({{"files", "Dateien"}}));
    const std::string description = PluralExamples::describe("de");
    // Ids follow batch order from "1". "${count}" goes out as "⟦1⟧", the comment as "note" and the
    // occurrence as "where". The non-plural "%d items" is marked "countable" and carries no "key",
    // and the plural string carries German's plural description.
    EXPECT_EQ(itemsOf(requests[0]), json::parse(R"([
        {"id": "1", "text": "Delete ⟦1⟧ files", "note": "Toolbar", "key": "delete"},
        {"id": "2", "text": "Open", "where": ["Browser: button"], "key": "open", "current": "Offen",
         "feedback": "use the verb"},
        {"id": "3", "text": "%d items", "countable": true},
        {"id": "4", "text": "%d files", "plural": ")" +
                                                description + R"(", "key": "files"}])"));

    EXPECT_TRUE(result.failed.empty());
    ASSERT_EQ(result.translations.size(), 4u);
    const StringTranslation& deleted = result.translations.at(mainId("delete"));
    // The model's "⟦1⟧" is turned back into "${count}".
    EXPECT_EQ(deleted.text, "Lösche ${count} Dateien");
    EXPECT_FALSE(deleted.plural);
    EXPECT_EQ(deleted.origin, StringTranslation::Origin::model);
    EXPECT_EQ(deleted.model, "test-model");
    EXPECT_EQ(deleted.source, "Delete ${count} files");
    EXPECT_GT(deleted.updated.time_since_epoch().count(), 0);
    const StringTranslation& files = result.translations.at(mainId("files"));
    // A plural answer is stored only as forms, with no text.
    EXPECT_FALSE(files.text);
    EXPECT_EQ(files.plural, (Forms{{"one", "%d Datei"}, {"other", "%d Dateien"}}));
}

TEST_F(TranslateBatch, ALanguageWithoutPluralsGetsNeitherPluralNorCountable) {
    // Japanese has no plural forms, so no "countable" mark or plural description is sent, and the
    // plural string goes as plain text.
    job.language = "ja";
    answers(R"([{"id": "1", "text": "%d 個"}, {"id": "2", "text": "%d 件"}])");

    translate({mainString("items", "%d items"),
               plural("files", "%d files", {{"one", "%d file"}, {"other", "%d files"}})});

    EXPECT_EQ(itemsOf(server.requests().at(0)), json::parse(R"([
        {"id": "1", "text": "%d items", "key": "items"}, {"id": "2", "text": "%d files", "key": "files"}])"));
}

TEST_F(TranslateBatch, AnEmptyBatchSendsNothing) {
    const auto result = translate({});
    EXPECT_TRUE(result.translations.empty());
    EXPECT_TRUE(result.failed.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TranslateBatch, IdsMayBeTextOrIntegersAndUnknownIdsAreIgnored) {
    // Integer id 2 is accepted, "7" matches no item, 1.0 is not taken for 1 and an entry without
    // an id is dropped. So "open" goes unanswered into the re-ask, where integer id 1 is accepted.
    answers(R"([{"id": 2, "text": "Schließen"}, {"id": "7", "text": "Sichern"}, {"id": 1.0, "text": "Öffnen"},
                {"text": "Öffnen"}, {"id": "3", "text": "Beenden"}])",
            R"([{"id": 1, "text": "Öffnen"}])");

    const auto result =
        translate({mainString("open", "Open"), mainString("close", "Close"), mainString("quit", "Quit")});

    EXPECT_EQ(result.translations.at(mainId("close")).text, "Schließen");
    EXPECT_EQ(result.translations.at(mainId("quit")).text, "Beenden");
    EXPECT_EQ(result.translations.at(mainId("open")).text, "Öffnen") << "answered only in the re-ask";
    EXPECT_TRUE(result.failed.empty());
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Only "open" is re-asked, renumbered "1", with the missing-answer reason.
    EXPECT_EQ(itemsOf(requests[1]), json::parse(R"([{"id": "1", "text": "Open", "key": "open",
        "problem": "the answer had no translation for this item"}])"));
}

TEST_F(TranslateBatch, AnswersAreUnmaskedAndNormalisedBeforeTheyAreChecked) {
    // The first variable looks like the second one's token; it must come back as written.
    answers(R"([{"id": "1", "text": "Öffne die Datei"}, {"id": "2", "text": "Hallo ⟦1⟧ und ⟦2⟧"},
                {"id": "3", "text": "Kaffee-Einstellungen f\\u00fcr 100%-Garantie"}])");

    const auto result =
        translate({mainString("open", "Open the file."), mainString("hello", "Hello ${⟦2⟧} and {{b}}"),
                   mainString("coffee", "Coffee settings for 100% guaranteed")});

    EXPECT_TRUE(result.failed.empty());
    // The source's closing period is put back, "${⟦2⟧}" comes back as written rather than being
    // read as token 2, and the escaped "ü" arrives as "ü".
    EXPECT_EQ(result.translations.at(mainId("open")).text, "Öffne die Datei.");
    EXPECT_EQ(result.translations.at(mainId("hello")).text, "Hallo ${⟦2⟧} und {{b}}");
    EXPECT_EQ(result.translations.at(mainId("coffee")).text, "Kaffee-Einstellungen für 100%-Garantie");
}

TEST_F(TranslateBatch, FailuresAreAskedOnceMoreWithTheirReasons) {
    // Trace: "Open" passes; "%d files" got "Dateien" without %d; "Quit" got only a zero-width
    // space, which counts as empty; "Cut" got no answer; "Line one" got a backslash-n the source
    // lacks. The four failures are re-asked, renumbered 1 to 4. There "%d Dateien" and "Zeile
    // eins" pass, "Quit" is empty again and "Cut" is unanswered, which leaves three translations
    // and two failures.
    answers(
        R"([{"id": "1", "text": "Öffnen"}, {"id": "2", "text": "Dateien"}, {"id": "3", "text": "\u200B"},
                {"id": "5", "text": "Zeile eins\\nZeile zwei"}])",
        R"([{"id": "1", "text": "%d Dateien"}, {"id": "2", "text": ""}, {"id": "4", "text": "Zeile eins"}])");

    const auto result =
        translate({mainString("open", "Open"), mainString("files", "%d files"), mainString("quit", "Quit"),
                   mainString("x", "Cut"), mainString("line", "Line one")});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u) << "there is never a third request";
    const json::Json reask = itemsOf(requests[1]);
    ASSERT_EQ(reask.size(), 4u);
    EXPECT_EQ(reask[3]["problem"],
              "write every character as itself, without a backslash that the source does not have");
    EXPECT_EQ(reask[0]["id"], "1");
    EXPECT_EQ(reask[0]["text"], "%d files");
    EXPECT_EQ(reask[0]["problem"], "the translation must keep exactly the placeholders %d");
    EXPECT_EQ(reask[1]["id"], "2");
    EXPECT_EQ(reask[1]["problem"], "the translation is empty");
    EXPECT_EQ(reask[2]["id"], "3");
    EXPECT_EQ(reask[2]["problem"], "the answer had no translation for this item");
    EXPECT_EQ(reask[2]["text"], "Cut");

    EXPECT_EQ(result.translations.at(mainId("files")).text, "%d Dateien");
    EXPECT_EQ(result.translations.at(mainId("line")).text, "Zeile eins");
    EXPECT_EQ(result.translations.size(), 3u);
    EXPECT_EQ(result.failed, (std::map<std::string, std::string>{
                                 {mainId("quit"), "the translation is empty"},
                                 {mainId("x"), "the answer had no translation for this item"}}));
}

TEST_F(TranslateBatch, ATermOnlyFaultSurvivesAFailedReaskButYieldsToAnAcceptedOne) {
    const std::vector<SourceString> batch{mainString("a", "Delete all files"),
                                          mainString("b", "Rename the folder")};
    // Both first answers stay in English. The re-ask's empty answer for "a" fails, so "a" keeps
    // its first answer and is not failed, while "b"'s accepted re-ask replaces the first one.
    answers(R"([{"id": "1", "text": "Delete all files"}, {"id": "2", "text": "Rename the folder"}])",
            R"([{"id": "1", "text": ""}, {"id": "2", "text": "Ordner umbenennen"}])");

    const auto result = translate(batch);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(itemsOf(requests[1])[0]["problem"], "it was left in English");
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(result.translations.at(mainId("a")).text, "Delete all files");
    EXPECT_EQ(result.translations.at(mainId("b")).text, "Ordner umbenennen");
}

TEST_F(TranslateBatch, AFormThatLeavesOutItsCountIsAskedAgainWithWhy) {
    // In Russian the "one" form covers 1, 21, 31 and more, so "один файл" without "%lld" is
    // re-asked with that reason, and the corrected forms are stored.
    job.language = "ru";
    const SourceString files = plural("files", "%lld files", {{"one", "%lld file"}, {"other", "%lld files"}});
    answers(R"([{"id": "1", "plural": {"one": "один файл", "few": "%lld файла", "many": "%lld файлов",
                                     "other": "%lld файла"}}])",
            R"([{"id": "1", "plural": {"one": "%lld файл", "few": "%lld файла", "many": "%lld файлов",
                                     "other": "%lld файла"}}])");

    const auto result = translate({files});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(itemsOf(requests[1])[0]["problem"],
              "the \"one\" form of this language stands for 1, 21, 31 and more, so it must keep the "
              "placeholders %lld");
    EXPECT_TRUE(result.failed.empty());
    EXPECT_EQ(
        result.translations.at(mainId("files")).plural,
        (Forms{
            {"one", "%lld файл"}, {"few", "%lld файла"}, {"many", "%lld файлов"}, {"other", "%lld файла"}}));
}

TEST_F(TranslateBatch, PluralAnswersAreStoredAsForms) {
    const SourceString files = plural("files", "%d files", {{"one", "%d file"}, {"other", "%d files"}});
    // The re-ask repeats the fault: the string stays failed with the plural reason.
    answers(
        R"([{"id": "1", "text": "%d Dateien"}, {"id": "2", "plural": {"one": "%d Objekt", "other": "%d Objekte "}},
                {"id": "3", "text": "%d Ordner", "plural": {}}, {"id": "4", "plural": {"one": 1, "other": "%d"}}])",
        R"([{"id": "1", "text": "%d Dateien"}])");

    // Ids follow this order: 1 is the plural "files", 2 "items", 3 "folders", 4 "n".
    const auto result = translate({files, mainString("items", "%d items"),
                                   mainString("folders", "%d folders"), mainString("n", "%d values")});

    const std::string reason =
        "this string counts something: give \"plural\" forms for " + PluralExamples::describe("de");
    EXPECT_EQ(result.failed.at(mainId("files")), reason);
    EXPECT_EQ(itemsOf(server.requests().at(1))[0]["problem"], reason);
    const StringTranslation& items = result.translations.at(mainId("items"));
    EXPECT_FALSE(items.text);
    EXPECT_EQ(items.plural, (Forms{{"one", "%d Objekt"}, {"other", "%d Objekte"}}))
        << "forms are normalised too";
    // An empty forms object is no forms: the text is kept rather than stored as nothing.
    EXPECT_EQ(result.translations.at(mainId("folders")).text, "%d Ordner");
    EXPECT_FALSE(result.translations.at(mainId("folders")).plural);
    // Forms of the wrong kind count as absent, so the answer has nothing.
    EXPECT_EQ(result.failed.at(mainId("n")), "the translation is empty");
}

TEST_F(TranslateBatch, TheFirstValidObjectForAnItemWinsAndNoStringEndsBothWays) {
    struct Case {
        std::string answer;
        std::optional<std::string> text;
        std::optional<std::string> reason;
    };
    // A later object for id 1 never replaces a valid earlier one, and an invalid earlier one
    // yields to a valid later one. When both are invalid, the string fails with the arrow reason
    // even after the empty default re-ask.
    const std::vector<Case> cases{
        {R"([{"id": "1", "text": "Öffnen"}, {"id": "1", "text": ""}])", "Öffnen", std::nullopt},
        {R"([{"id": "1", "text": "Öffnen"}, {"id": "1", "text": "Aufmachen"}])", "Öffnen", std::nullopt},
        {R"([{"id": "1", "text": ""}, {"id": "1", "text": "Öffnen"}])", "Öffnen", std::nullopt},
        {R"([{"id": "1", "text": ""}, {"id": "1", "text": "a → b"}])", std::nullopt,
         "write only the translation, without the old text, an arrow or a comment"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.answer);
        answers(row.answer);
        const auto result = translate({mainString("open", "Open")});
        const auto translated = result.translations.find(mainId("open"));
        // Each row checks both maps, so a string is never both translated and failed.
        EXPECT_EQ(translated == result.translations.end() ? std::nullopt : translated->second.text, row.text);
        const auto failed = result.failed.find(mainId("open"));
        EXPECT_EQ(failed == result.failed.end() ? std::nullopt : std::optional(failed->second), row.reason);
    }
}

TEST_F(TranslateBatch, AnswersWithoutATranslationsListLeaveEveryItemUnanswered) {
    // A reply with no translations list answers nothing in either pass, so both requests go out
    // and every string fails as unanswered.
    server.reply({{200, completionBody("I cannot help with that.")}});

    const auto result = translate({mainString("open", "Open"), mainString("close", "Close")});

    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_TRUE(result.translations.empty());
    EXPECT_EQ(result.failed, (std::map<std::string, std::string>{
                                 {mainId("open"), "the answer had no translation for this item"},
                                 {mainId("close"), "the answer had no translation for this item"}}));
}

TEST_F(TranslateBatch, AFailedRequestFailsTheBatchInEitherPass) {
    server.reply({{401, "bad key"}});
    EXPECT_THROW(translate({mainString("open", "Open")}), ChatError);

    // The first pass answers only "open", so "close" is re-asked; that request's 401 throws, and
    // no result comes back, not even "open".
    server.reply({answer(R"([{"id": "1", "text": "Öffnen"}])"), {401, "bad key"}});
    EXPECT_THROW(translate({mainString("open", "Open"), mainString("close", "Close")}), ChatError);
}

TEST_F(TranslateBatch, ItemsCarryTheMacOSWordingsOfTheirText) {
    // The reference is keyed by the americanized form of "Tab Bar".
    job.reference = AppleReference("de", {{AppleReference::americanized("Tab Bar"), {{"Tableiste", 60}}}});
    answers(R"([{"id": "1", "text": "Tab-Leiste zeigen"}, {"id": "2", "text": "Öffnen"}])",
            R"([{"id": "1", "text": "Tableiste einblenden"}])");

    const auto result = translate({mainString("tabs", "Show Tab Bar"), mainString("open", "Open")});

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    const json::Json first = itemsOf(requests[0]);
    const auto hints = job.reference->hints("Show Tab Bar");
    ASSERT_FALSE(hints.empty());
    // The first item carries the reference's hints for its text as "os". "Tab-Leiste" does not use
    // "Tableiste", so the re-ask names the macOS wording, and the answer that uses it is kept.
    EXPECT_EQ(first[0]["os"], json::Json(hints));
    EXPECT_FALSE(first[1].contains("os")) << "no wordings, no list";
    EXPECT_EQ(itemsOf(requests[1])[0]["problem"], "macOS calls \"Tab Bar\" «Tableiste»: use that name");
    EXPECT_EQ(result.translations.at(mainId("tabs")).text, "Tableiste einblenden");
}
