/*
 * Exercises TranslationJob::reviewBatch, which sends a batch's existing translations to the model
 * for review and applies the fixes it answers with, against a LoopbackServer scripted by the
 * ReviewBatch fixture. answerFixes routes each request by its system message: review requests get
 * the given fixes JSON, and any other request, such as a judge call, goes to an optional handler
 * or gets a 500. Each test compares the returned translation map, the ReviewNotes gathered through
 * notes() for fixes applied or turned down, and the lines in log(). The cases cover numbering, fix
 * parsing, text cleaning, placeholder, plural and term checks, judging, failures and stops.
 */
#include <gtest/gtest.h>

#include <future>
#include <mutex>

#include "core/Cancellation.h"
#include "core/Unicode.h"
#include "engine/model/ReviewRequest.h"
#include "engine/pipeline/Terms.h"
#include "engine/pipeline/TranslationJob.h"
#include "engine/pipeline/Validation.h"
#include "tests/engine/pipeline/LoopbackJobTest.h"
#include "tests/support/LoopbackServer.h"

using namespace orvel;
using orvel::testing::completionBody;
using orvel::testing::LoopbackJobTest;
using orvel::testing::LoopbackServer;
using orvel::testing::mainString;
using orvel::testing::RecordedRequest;
using orvel::testing::Reply;

namespace {

using Translations = std::map<std::string, StringTranslation>;
using Forms = std::map<std::string, std::string>;

// A single-text translation. Model and source are set so that tests can check a fix leaves them as
// they were.
StringTranslation translation(std::string text) {
    StringTranslation value;
    value.text = std::move(text);
    value.model = "test-model";
    value.source = "English";
    return value;
}

// Same metadata, but with the text cleared so only the plural forms are held.
StringTranslation pluralTranslation(Forms forms) {
    StringTranslation value = translation("");
    value.text.reset();
    value.plural = std::move(forms);
    return value;
}

// Tells review requests apart from judge requests by the start of their system message.
bool isReview(const RecordedRequest& request) {
    const std::string system = request.json()["messages"][0]["content"];
    return system.starts_with("You review");
}

Reply answer(const std::string& content) {
    return {200, completionBody(content)};
}

// A note counts as kept exactly when no reason for turning the fix down is given.
ReviewNote note(std::string source, std::string before, std::string after, std::optional<std::string> problem,
                std::optional<std::string> reason) {
    const bool kept = !reason;
    return {std::move(source), std::move(before), std::move(after), std::move(problem), kept,
            std::move(reason)};
}

class ReviewBatch : public LoopbackJobTest {
  protected:
    ReviewBatch() : LoopbackJobTest(true, false) {}

    // The review answers `fixes`; judge requests, when any, are answered by `judge`.
    void answerFixes(const std::string& fixes, std::function<Reply(const RecordedRequest&)> judge = {}) {
        // The handler captures fixes and judge by copy, so it stays valid after answerFixes
        // returns.
        server.respond([=](const RecordedRequest& request) {
            if (isReview(request))
                return answer(fixes);
            return judge ? judge(request) : Reply{500, "unexpected"};
        });
    }
};

} // namespace

TEST_F(ReviewBatch, SendsTheTranslatedStringsNumberedByBatchPosition) {
    job.terms = {{"library", "Mediathek"}};
    Occurrence place;
    place.screen = "Settings";
    place.role = "button";
    job.context.occurrences[SourceString::id("Main", "open")] = {place};
    // The middle string has no translation, so only two are sent, yet their ids stay their batch
    // positions, 1 and 3.
    const std::vector<SourceString> batch{mainString("open", "Open Library"),
                                          mainString("skipped", "Skipped"), mainString("files", "%d files")};
    const Translations translations{
        {batch[0].id(), translation("Mediathek öffnen")},
        {batch[2].id(), pluralTranslation({{"one", "%d Datei"}, {"other", "%d Dateien"}})}};
    answerFixes(R"({"fixes": []})");

    EXPECT_EQ(job.reviewBatch(batch, translations, {}), translations);

    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const json::Json body = requests[0].json();
    EXPECT_EQ(body["messages"][0]["content"],
              Prompt::reviewSystem(job.app, job.language, job.notes, job.style, job.terms));
    const std::string user = body["messages"][1]["content"];
    const std::string countLine = "Review these 2 translations:\n";
    ASSERT_NE(user.find(countLine), std::string::npos);
    EXPECT_NE(user.find("Mediathek"), std::string::npos) << "the chosen word of a present term is shown";
    // Everything after the count line must parse as the JSON list. The text item carries its
    // translation and its occurrence as "screen: role"; the plural item carries its forms instead
    // of a translation.
    std::string lines = user.substr(user.find(countLine) + countLine.size());
    EXPECT_EQ(json::parse(lines), json::parse(R"([
        {"id": "1", "source": "Open Library", "translation": "Mediathek öffnen", "where": ["Settings: button"]},
        {"id": "3", "source": "%d files", "plural": {"one": "%d Datei", "other": "%d Dateien"}}])"));
    EXPECT_TRUE(notes().empty());
    EXPECT_TRUE(log().empty());
}

TEST_F(ReviewBatch, AppliesPassingFixesAndTurnsDownFailingOnes) {
    const std::vector<SourceString> batch{mainString("a", "Open"),     mainString("b", "Skipped"),
                                          mainString("c", "Close"),    mainString("d", "Quit"),
                                          mainString("e", "%d files"), mainString("f", "Copy"),
                                          mainString("g", "%d items")};
    Translations translations{
        {batch[0].id(), translation("Offen")},   {batch[2].id(), translation("Zu")},
        {batch[3].id(), translation("Beenden")}, {batch[4].id(), translation("%d Dateien")},
        {batch[5].id(), translation("Kopie")},   {batch[6].id(), translation("%d Objekte")}};
    // How each fix fares: id 1 given as a number applies; id 2 points at the untranslated string
    // and id 9 past the batch, so both are dropped; id 3.0 matches nothing; id 4 changes nothing;
    // id 5's first text loses its placeholder and is turned down, then its second applies; id 6
    // has no text; the second id 1 comes after a fix for it already applied and is dropped; id 7's
    // plural replaces the text translation and its text is unused.
    answerFixes(R"J({"fixes": [
        {"id": 1, "problem": "wrong word", "text": "Öffnen"},
        {"id": "2", "text": "Übersprungen"},
        {"id": "9", "text": "Neun"},
        {"id": 3.0, "text": "Schließen"},
        {"id": "4", "problem": 7, "text": " Beenden "},
        {"id": "5", "problem": "literal", "text": "Dateien"},
        {"id": "5", "problem": "literal", "text": "%d Datei(en)"},
        {"id": "6"},
        {"id": "1", "text": "Aufmachen"},
        {"id": "7", "plural": {"one": "%d Objekt", "other": "%d Objekte"}, "text": "ignored"}]})J");

    const auto reviewed = job.reviewBatch(batch, translations, {});

    Translations expected = translations;
    expected[batch[0].id()].text = "Öffnen";
    expected[batch[4].id()].text = "%d Datei(en)";
    expected[batch[6].id()] = pluralTranslation({{"one", "%d Objekt"}, {"other", "%d Objekte"}});
    EXPECT_EQ(reviewed, expected);
    // Only the translation's words change: who made it and from what stays.
    EXPECT_EQ(reviewed.at(batch[0].id()).model, "test-model");
    EXPECT_EQ(reviewed.at(batch[0].id()).source, "English");

    // The turned-down note's reason is the message Validation::problem gives for that text. It
    // comes first in the notes, before the three applied fixes in id order.
    const auto placeholderProblem = Validation::problem("Dateien", std::nullopt, batch[4], "de");
    ASSERT_TRUE(placeholderProblem);
    const std::vector<ReviewNote> expectedNotes{
        note("%d files", "%d Dateien", "Dateien", "literal", placeholderProblem),
        note("Open", "Offen", "Öffnen", "wrong word", std::nullopt),
        note("%d files", "%d Dateien", "%d Datei(en)", "literal", std::nullopt),
        note("%d items", "%d Objekte", "one: %d Objekt | other: %d Objekte", std::nullopt, std::nullopt),
    };
    EXPECT_EQ(notes(), expectedNotes);
    EXPECT_TRUE(log().empty());
}

TEST_F(ReviewBatch, AFixIsCleanedAndCheckedLikeATranslation) {
    const std::vector<SourceString> batch{mainString("a", "Coffee settings"),
                                          mainString("b", "Open File"),
                                          mainString("c", "Line one\nLine two"),
                                          mainString("d", "Close"),
                                          mainString("e", "Save"),
                                          mainString("f", "Save 5%"),
                                          mainString("g", "On/Off"),
                                          mainString("h", "Delete files"),
                                          mainString("i", "%02d:%02d left"),
                                          mainString("j", "%*d items")};
    const Translations translations{{batch[0].id(), translation("Param\u00E8tres du caf\u00E9")},
                                    {batch[1].id(), translation("Ouvrir le fichier")},
                                    {batch[2].id(), translation("Ligne un\nLigne deux")},
                                    {batch[3].id(), translation("Fermer")},
                                    {batch[4].id(), translation("Enregistrer")},
                                    {batch[5].id(), translation("5 % sparen")},
                                    {batch[6].id(), translation("Ein/Aus")},
                                    {batch[7].id(), translation("Dateien l\u00F6schen")},
                                    {batch[8].id(), translation("noch %02d:%02d")},
                                    {batch[9].id(), translation("%*d Elemente")}};
    answerFixes(R"J({"fixes": [
        {"id": "1", "text": "R\\u00e9glages du caf\\u00e9"},
        {"id": "2", "text": "Ouvrir\\nle fichier"},
        {"id": "3", "text": "Ligne un\\\\nLigne deux"},
        {"id": "4", "text": "\u200B"},
        {"id": "5", "text": "Enregistr\\u00e9"},
        {"id": "6", "text": "5%s sparen"},
        {"id": "7", "text": "Ein\\/Aus"},
        {"id": "8", "text": "%sDateien l\u00F6schen"},
        {"id": "9", "text": "noch %d:%d"},
        {"id": "10", "text": "%d Elemente"}]})J");

    const auto reviewed = job.reviewBatch(batch, translations, {});

    Translations expected = translations;
    expected[batch[0].id()].text = "R\u00E9glages du caf\u00E9";
    expected[batch[4].id()].text = "Enregistr\u00E9";
    EXPECT_EQ(reviewed, expected);
    const std::string backslash =
        "write every character as itself, without a backslash that the source does not have";
    // Nine notes: the seven turned-down fixes checked below and the two applied ones, ids 1 and 5.
    // The escaped slash of id 7 leaves Ein/Aus as it was and adds none.
    ASSERT_EQ(notes().size(), 9u);
    EXPECT_EQ(notes()[0],
              note("Open File", "Ouvrir le fichier", "Ouvrir\\nle fichier", std::nullopt, backslash));
    EXPECT_EQ(notes()[1], note("Line one\nLine two", "Ligne un\nLigne deux", "Ligne un\\\\nLigne deux",
                               std::nullopt, backslash));
    EXPECT_EQ(notes()[2].reason, "the translation is empty");
    EXPECT_EQ(notes()[3].reason, "the translation must keep exactly the placeholders (none)");
    EXPECT_EQ(notes()[4].reason, "the translation must keep exactly the placeholders (none)");
    EXPECT_EQ(notes()[5].reason, "write the placeholders exactly as in the source: %02d %02d");
    EXPECT_EQ(notes()[6].reason, "write the placeholders exactly as in the source: %*d");
}

TEST_F(ReviewBatch, APluralTranslationTakesOnlyPluralFixes) {
    const std::vector<SourceString> batch{mainString("files", "%d files")};
    const Translations translations{
        {batch[0].id(), pluralTranslation({{"one", "%d Dateien"}, {"other", "%d Dateien"}})}};
    // A text-only fix for a plural translation is ignored without a note.
    answerFixes(R"({"fixes": [{"id": "1", "text": "%d Datei"}]})");
    EXPECT_EQ(job.reviewBatch(batch, translations, {}), translations);
    EXPECT_TRUE(notes().empty());

    // A plural whose form is not a string is skipped without a note, and the next fix for the same
    // id applies.
    answerFixes(R"({"fixes": [{"id": "1", "plural": {"one": "%d Datei", "other": 3}},
                              {"id": "1", "plural": {"one": "%d Datei", "other": "%d Dateien"}}]})");
    const auto reviewed = job.reviewBatch(batch, translations, {});
    EXPECT_EQ(reviewed.at(batch[0].id()).plural, (Forms{{"one", "%d Datei"}, {"other", "%d Dateien"}}));
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(ReviewBatch, AFixWhoseFormLeavesOutTheCountIsTurnedDown) {
    job.language = "ru";
    const std::vector<SourceString> batch{mainString("files", "%lld files")};
    const Forms current{
        {"one", "%lld файлов"}, {"few", "%lld файла"}, {"many", "%lld файлов"}, {"other", "%lld файла"}};
    const Translations translations{{batch[0].id(), pluralTranslation(current)}};
    // In Russian the "one" form also covers numbers such as 21, so a form without %lld is turned
    // down; the second fix keeps the placeholder and applies.
    answerFixes(R"({"fixes": [
        {"id": "1", "plural": {"one": "один файл", "few": "%lld файла", "many": "%lld файлов", "other": "%lld файла"}},
        {"id": "1", "plural": {"one": "%lld файл", "few": "%lld файла", "many": "%lld файлов", "other": "%lld файла"}}]})");

    const auto reviewed = job.reviewBatch(batch, translations, {});

    EXPECT_EQ(
        reviewed.at(batch[0].id()).plural,
        (Forms{
            {"one", "%lld файл"}, {"few", "%lld файла"}, {"many", "%lld файлов"}, {"other", "%lld файла"}}));
    // Plural notes show the forms on one line, each as "form: text", joined by " | ".
    const std::string before = ReviewNote::summary(pluralTranslation(current));
    EXPECT_EQ(
        notes(),
        (std::vector<ReviewNote>{
            note("%lld files", before,
                 "one: один файл | few: %lld файла | many: %lld файлов | other: %lld файла", std::nullopt,
                 "the \"one\" form of this language stands for 1, 21, 31 and more, so it must keep the "
                 "placeholders %lld"),
            note("%lld files", before,
                 "one: %lld файл | few: %lld файла | many: %lld файлов | other: %lld файла", std::nullopt,
                 std::nullopt)}));
}

TEST_F(ReviewBatch, AFixMustNotBringATermProblemOrDropAChosenWord) {
    job.terms = {{"library", "Mediathek"}, {"PDF", "PDF"}};
    const std::vector<SourceString> batch{mainString("export", "Export as PDF"),
                                          mainString("open", "Open Library")};
    const Translations translations{{batch[0].id(), translation("Als PDF exportieren")},
                                    {batch[1].id(), translation("Mediathek öffnen")}};
    // Fix 1 drops the name PDF, which the terms keep as written; fix 2 swaps out Mediathek, the
    // word chosen for library. Both are turned down, and the translations come back unchanged.
    answerFixes(R"({"fixes": [{"id": "1", "text": "Exportieren"},
                              {"id": "2", "problem": "style", "text": "Bibliothek öffnen"}]})");

    EXPECT_EQ(job.reviewBatch(batch, translations, {}), translations);

    EXPECT_EQ(notes(),
              (std::vector<ReviewNote>{note("Export as PDF", "Als PDF exportieren", "Exportieren",
                                            std::nullopt, "keep the name \"PDF\" exactly as written"),
                                       note("Open Library", "Mediathek öffnen", "Bibliothek öffnen", "style",
                                            "drops the word chosen for a term")}));
}

TEST_F(ReviewBatch, AFixMayKeepATermProblemTheTranslationAlreadyHad) {
    job.terms = {{"PDF", "PDF"}};
    const std::vector<SourceString> batch{mainString("export", "Export as PDF")};
    const Translations translations{{batch[0].id(), translation("Exportieren")}};
    answerFixes(R"({"fixes": [{"id": "1", "text": "Jetzt exportieren"}]})");

    // The existing translation already lacks PDF, so a fix that still lacks it is not held to that
    // term.
    EXPECT_EQ(job.reviewBatch(batch, translations, {}).at(batch[0].id()).text, "Jetzt exportieren");

    // The model is told of the problem it is expected to fix.
    const std::string user = server.requests().at(0).json()["messages"][1]["content"];
    // 14 is the length of "translations:\n"; the first listed item carries the term problem.
    EXPECT_EQ(json::parse(user.substr(user.find("translations:\n") + 14))[0]["problem"],
              "keep the name \"PDF\" exactly as written");
}

TEST_F(ReviewBatch, TheJudgeDecidesWhenFixesAreVerified) {
    job.verifyReview = true;
    const std::vector<SourceString> batch{mainString("a", "Open"), mainString("b", "Close")};
    const Translations translations{{batch[0].id(), translation("Offen")},
                                    {batch[1].id(), translation("Zu")}};
    // With verifyReview, both fixes go to the judge twice, forward and reversed, making three
    // requests with the review. The handler spots the forward request by "A" holding the old text,
    // written with or without a space. Open's fix is judged a fix forward and worse reversed, so
    // it applies; Close's is judged a fix both ways, so it is turned down.
    answerFixes(
        R"({"fixes": [{"id": "1", "text": "Öffnen"}, {"id": "2", "text": "Schließen"}]})",
        [](const RecordedRequest& request) {
            const std::string user = request.json()["messages"][1]["content"];
            const bool forward = user.find(R"("A":"Offen")") != std::string::npos ||
                                 user.find(R"("A": "Offen")") != std::string::npos;
            return answer(
                forward ? R"({"verdicts": [{"id": "1", "change": "fix"}, {"id": 2, "change": "fix"}]})"
                        : R"({"verdicts": [{"id": "1", "change": "worse"}, {"id": "2", "change": "fix"}]})");
        });

    const auto reviewed = job.reviewBatch(batch, translations, {});

    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(reviewed.at(batch[0].id()).text, "Öffnen");
    EXPECT_EQ(reviewed.at(batch[1].id()).text, "Zu");
    EXPECT_EQ(notes(), (std::vector<ReviewNote>{note("Open", "Offen", "Öffnen", std::nullopt, std::nullopt),
                                                note("Close", "Zu", "Schließen", std::nullopt,
                                                     "the reverse change was judged a fix too")}));
}

TEST_F(ReviewBatch, FixesApplyWithoutAReviewCallback) {
    // Without an onReview callback, the fixes must still be applied.
    job.onReview = nullptr;
    const std::vector<SourceString> batch{mainString("a", "Open")};
    answerFixes(R"({"fixes": [{"id": "1", "text": "Öffnen"}]})");
    EXPECT_EQ(job.reviewBatch(batch, {{batch[0].id(), translation("Offen")}}, {}).at(batch[0].id()).text,
              "Öffnen");
}

TEST_F(ReviewBatch, FailuresAreLoggedAndLeaveTheTranslationsAlone) {
    const std::vector<SourceString> batch{mainString("a", "Open")};
    const Translations translations{{batch[0].id(), translation("Offen")}};

    // A 401 is not retried; the review logs the error and returns the translations as given.
    server.reply({{401, "bad key"}});
    EXPECT_EQ(job.reviewBatch(batch, translations, {}), translations);
    EXPECT_EQ(log(), std::vector<std::string>{"review failed: The endpoint answered 401: bad key"});

    // Each flag is one character of two code points.
    const std::string flag = "\U0001F1E9\U0001F1EA";
    std::string longAnswer;
    for (int i = 0; i < 400; ++i)
        longAnswer += flag;
    // 800 code points but 400 characters of non-JSON text. The logged excerpt is cut to 300
    // characters counted as graphemes, so no flag is split.
    server.reply({answer(longAnswer)});
    EXPECT_EQ(job.reviewBatch(batch, translations, {}), translations);
    const auto lines = log();
    ASSERT_EQ(lines.size(), 2u);
    const std::string prefix = "review answer has no fixes list: ";
    ASSERT_TRUE(lines[1].starts_with(prefix));
    EXPECT_EQ(text::graphemeCount(lines[1].substr(prefix.size())), 300u);
    EXPECT_TRUE(notes().empty());
}

TEST_F(ReviewBatch, AStopEndsTheReviewWithCancellation) {
    const std::vector<SourceString> batch{mainString("a", "Open")};
    // Replies are held, so the request waits at the server until the stop. The server is released
    // only after get() has thrown.
    server.holdReplies();
    std::stop_source stop;

    auto reviewed = std::async(std::launch::async, [&] {
        return job.reviewBatch(batch, {{batch[0].id(), translation("Offen")}}, stop.get_token());
    });
    server.waitForRequests(1);
    stop.request_stop();

    // Cancellation is thrown rather than logged as a failure, and no notes are made.
    EXPECT_THROW(reviewed.get(), CancellationError);
    server.release();
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(notes().empty());
}

TEST_F(ReviewBatch, ABatchWithoutTranslationsIsNotSent) {
    const std::vector<SourceString> batch{mainString("a", "Open")};
    // The map holds only a translation outside the batch, so nothing is sent and the map comes
    // back as passed.
    const Translations elsewhere{{SourceString::id("Main", "other"), translation("Anders")}};
    answerFixes(R"({"fixes": [{"id": "1", "text": "Öffnen"}]})");

    EXPECT_EQ(job.reviewBatch(batch, elsewhere, {}), elsewhere);
    EXPECT_TRUE(server.requests().empty());
}
