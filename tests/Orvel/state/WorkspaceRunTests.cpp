// The translate run of a workspace against the scripted model: which strings go in, batches landing in
// the project and on disk while the run goes on, the end and error paths, a language switch, Stop and
// the model check.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "core/Cancellation.h"
#include "core/FileCalls.h"
#include "core/FileStamp.h"
#include "tests/Orvel/state/FullDisk.h"
#include "tests/Orvel/state/WorkspaceRunFixture.h"
#include "tests/support/RecordingFileCalls.h"

namespace orvel::testing {
namespace {

// A translation marked as the person's own, the origin that translate(true) still leaves out in
// the first test and that fix-problems does not flag in the third.
StringTranslation byPerson(std::string text) {
    return translated(std::move(text), StringTranslation::Origin::person);
}

TEST_F(WorkspaceRunTest, TranslateTakesStringsByTheirTranslations) {
    // "off" is marked not to be translated and never goes in.
    engine.scriptedStrings = std::vector<SourceString>{
        sourceString("new", "New"), sourceString("empty", "Empty"), sourceString("model", "Model"),
        sourceString("person", "Person"), sourceString("off", "Off", false)};
    const TranslatableApp app = makeApp();
    // Each case opens the same app fresh with its own project, runs translate(all) once and names
    // the ids the model must receive, or none when nothing is to go in.
    struct Case {
        const char* name;
        std::map<std::string, StringTranslation> translations;
        bool all;
        std::vector<std::string> expected;
    };
    // "empty" has a model translation with no text, so it counts as untranslated; "model" is a
    // model answer; "person" is the person's own.
    const std::map<std::string, StringTranslation> mixed{
        {"empty", translated("")}, {"model", translated("Modell")}, {"person", byPerson("Person")}};
    const std::vector<Case> cases{
        // In display order.
        {"untranslated and empty", mixed, false, {id("empty"), id("new")}},
        {"all but the person's", mixed, true, {id("empty"), id("model"), id("new")}},
        {"everything translated",
         {{"new", translated("Neu")},
          {"empty", translated("Leer")},
          {"model", translated("Modell")},
          {"person", byPerson("Person")}},
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openGerman(app, c.translations);
        // Counts translatingChanged signals and keeps the run id, so a translate with nothing to
        // send can be shown to start nothing at all: no signal, no new id, no progress.
        int translatingChanges = 0;
        QObject::connect(workspace.get(), &Workspace::translatingChanged, [&] { ++translatingChanges; });
        const std::size_t before = runs();
        const std::uint64_t counter = workspace->runID();

        workspace->translate(c.all);
        waitForEnd(*workspace);

        if (c.expected.empty()) {
            EXPECT_EQ(runs(), before);
            EXPECT_EQ(translatingChanges, 0);
            EXPECT_EQ(workspace->runID(), counter);
            EXPECT_FALSE(workspace->progress());
            continue;
        }
        // Exactly one model call per run here, with no existing translations or remarks sent
        // along, the project's language, and review on.
        ASSERT_EQ(runs(), before + 1);
        const ScriptedModel::Call call = engine.model->calls().back();
        EXPECT_EQ(call.ids, c.expected);
        EXPECT_TRUE(call.existing.empty());
        EXPECT_TRUE(call.feedback.empty());
        EXPECT_EQ(call.language, "de");
        EXPECT_TRUE(call.review);
    }
}

TEST_F(WorkspaceRunTest, OneStringGoesAgainWithTheTrimmedRemark) {
    engine.scriptedStrings =
        std::vector<SourceString>{sourceString("open", "Open"), sourceString("brand", "Notes", false)};
    const TranslatableApp app = makeApp();
    struct Case {
        const char* name;
        std::string id;
        std::string feedback;
        bool sent;
        std::map<std::string, std::string> expectedFeedback;
        bool withExisting;
    };
    // A remark of only blanks is trimmed to nothing and sends no feedback entry, though the string
    // still goes; a string marked not to be translated still goes when asked for by id, but has no
    // existing translation to send; an unknown id sends nothing.
    const std::vector<Case> cases{
        {"blank remark", id("open"), " \n\t ", true, {}, true},
        {"trimmed remark", id("open"), "  Shorter, please\n", true, {{id("open"), "Shorter, please"}}, true},
        {"marked not to be translated", id("brand"), "", true, {}, false},
        {"unknown string", id("missing"), "Shorter", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh workspace where only "open" has a translation, "Auf",
        // which is what a case with an existing translation must see sent along.
        auto workspace = openGerman(app, {{"open", translated("Auf")}});
        const std::size_t before = runs();

        workspace->translate(c.id, c.feedback);
        waitForEnd(*workspace);

        if (!c.sent) {
            EXPECT_EQ(runs(), before);
            continue;
        }
        ASSERT_EQ(runs(), before + 1);
        const ScriptedModel::Call call = engine.model->calls().back();
        EXPECT_EQ(call.ids, std::vector<std::string>{c.id});
        EXPECT_EQ(call.feedback, c.expectedFeedback);
        // The existing map carries the string's current translation so the model can rework it
        // rather than start over.
        if (c.withExisting)
            EXPECT_EQ(call.existing.at(c.id).text, "Auf");
        else
            EXPECT_TRUE(call.existing.empty());
    }
}

TEST_F(WorkspaceRunTest, FixProblemsSendsTheFlaggedStringsWithTheirProblems) {
    // "Mail" is left in English by the model and by the person; only the model's is a problem.
    engine.scriptedStrings = std::vector<SourceString>{
        sourceString("file", "Open the file now"), sourceString("mail", "Send email now"),
        sourceString("kept", "Send email now"), sourceString("skipped", "Send email now", false)};
    // Every text here is long enough to be judged; the only difference between "mail" and "kept"
    // is the origin of their translation.
    const TranslatableApp app = makeApp();
    auto workspace = openGerman(app, {{"file", translated("Öffne die Datei jetzt")},
                                      {"mail", translated("Send email now")},
                                      {"kept", byPerson("Send email now")},
                                      {"skipped", translated("Send email now")}});
    // Problems are worked out after the open and are only readable once problemsReady is true, so
    // the test waits for it before taking the problem text.
    ASSERT_TRUE(processUntil([&] { return workspace->problemsReady(); }));
    const std::optional<std::string> problem = workspace->problem(id("mail"));
    ASSERT_TRUE(problem);

    workspace->fixProblems();
    waitForEnd(*workspace);

    ASSERT_EQ(runs(), 1u);
    const ScriptedModel::Call call = engine.model->calls().back();
    // Only the flagged string goes in, its remark being the problem text itself; all four project
    // translations go along as existing, including the person's and the untranslatable one.
    EXPECT_EQ(call.ids, std::vector<std::string>{id("mail")});
    EXPECT_EQ(call.feedback, (std::map<std::string, std::string>{{id("mail"), *problem}}));
    EXPECT_EQ(call.existing.size(), 4u);
}

TEST_F(WorkspaceRunTest, BatchesLandAndArePublishedWhileTheRunGoesOn) {
    // Five strings at batch size two give batches of two, two and one; the held model stops after
    // the first.
    TranslatableApp app = appWith({"a", "b", "c", "d", "e"});
    app.version = "2.1";
    auto workspace = openGerman(app);
    // Terms chosen before the first batch; the expectations below find them in the project during
    // the run and in the file after it.
    engine.model->chosenTerms = {{"Text", "Text"}};
    engine.model->holdAfter(1);

    workspace->translate(false);
    // Waits on both the model's hold and the workspace's progress, since the batch is handed to
    // the main thread after the model has produced it.
    ASSERT_TRUE(
        processUntil([&] { return engine.model->held() && workspace->progress()->done == batchSize; }));
    processPendingEvents();

    // The first batch is in the project, in its file and in the overlay while the run waits.
    EXPECT_TRUE(workspace->translating());
    EXPECT_EQ(workspace->project()->translations.size(), 2u);
    // "de:" before the English is the scripted model's answer as these expectations read it.
    EXPECT_EQ(workspace->project()->translations.at(id("a")).text, "de:Text a");
    // The file and the overlay are written on a worker, which a loaded machine may run late.
    EXPECT_TRUE(processUntil([&] {
        return TranslationProject::load(app, "de").translations.size() == 2u &&
               std::filesystem::exists(app.dataFolder() / "de.lproj");
    }));
    EXPECT_EQ(workspace->project()->terms, engine.model->chosenTerms);
    // The English the run translated from is recorded only at its end, so mid-run the project has
    // no source text.
    EXPECT_FALSE(workspace->project()->sourceText);

    engine.model->release();
    waitForEnd(*workspace);

    // Nothing failed: the English and the version are recorded and published.
    const TranslationProject stored = TranslationProject::load(app, "de");
    // All five strings, their English, the app version "2.1" and the terms reach the file;
    // progress and problem are cleared and nothing is left to translate.
    EXPECT_EQ(stored.translations.size(), 5u);
    ASSERT_TRUE(stored.sourceText);
    EXPECT_EQ(stored.sourceText->at(id("e")), "Text e");
    EXPECT_EQ(stored.appVersion, "2.1");
    EXPECT_EQ(stored.terms, engine.model->chosenTerms);
    EXPECT_FALSE(workspace->progress());
    EXPECT_FALSE(workspace->problem());
    EXPECT_EQ(workspace->changes().toTranslate().size(), 0u);
}

// A model that answers at once: its results are written at most once per spacing, each on disk once the
// spacing after it ran out, and an edit of the person's meanwhile after its own pause.
TEST_F(WorkspaceRunTest, AFastModelsResultsAreWrittenOncePerSpacingAndOnDiskWhenItRunsOut) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        bool edit;
        // Project file writes once the first four batches landed, after the edit's pause, and after
        // the spacing.
        int writesLanded;
        int writesAfterPause;
        int writesAfterSpacing;
    };
    const std::vector<Case> cases{
        {"batches alone", false, 1, 1, 2},
        {"an edit between them", true, 1, 2, 2},
    };
    // Twelve strings make six batches of two; each case follows the project file writes as batches
    // land, as an edit is made and as the fake timers run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes every project file and takes a fresh model, so a case sees neither the previous
        // case's disk nor its calls and holds.
        std::filesystem::remove_all(scratch.path() / "home");
        engine.model = std::make_shared<ScriptedModel>();
        const TranslatableApp app = appWith({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
        auto workspace = openGerman(app);
        // Records the file calls made while it lives; a project write ends in the rename of
        // de.json, so counting those renames counts whole writes.
        RecordingFileCalls calls;
        const auto projectWrites = [&] {
            return std::count(calls.calls().begin(), calls.calls().end(), "rename de.json");
        };
        const auto stored = [&] { return TranslationProject::load(app, "de").translations; };
        // Lets the model run until it has delivered `batches` batches, then waits for the project
        // to hold two translations per batch, for example eight after four.
        const auto landed = [&](int batches) {
            engine.model->holdAfter(batches);
            return processUntil([&] {
                return engine.model->held() &&
                       workspace->project()->translations.size() == static_cast<std::size_t>(2 * batches);
            });
        };
        engine.model->holdAfter(1);
        workspace->translate(false);
        ASSERT_TRUE(landed(1));
        processPendingEvents();
        ASSERT_TRUE(landed(4));
        processPendingEvents();
        // After four batches only one write is made and the file holds two translations: the first
        // batch went out at once, the next three wait for the spacing.
        EXPECT_EQ(projectWrites(), c.writesLanded);
        EXPECT_EQ(stored().size(), 2u);

        // A batch that lands after the edit leaves it its pause.
        if (c.edit) {
            // The person's edit of "a" over the model's answer; the fifth batch then lands while
            // the edit's pause runs.
            workspace->setText("Meins", id("a"));
            ASSERT_TRUE(landed(5));
        }
        // The edit's own pause ends: with the edit a second write is made carrying it, and without
        // one nothing is written yet.
        timers.advance(Workspace::writeBackDelay);
        processPendingEvents();
        EXPECT_EQ(projectWrites(), c.writesAfterPause);
        EXPECT_EQ(stored().at(id("a")).text, c.edit ? "Meins" : "de:Text a");

        // One millisecond short of the spacing nothing more is written in either case.
        timers.advance(Workspace::mergedWritesEvery - Workspace::writeBackDelay - milliseconds(1));
        processPendingEvents();
        EXPECT_EQ(projectWrites(), c.writesAfterPause);
        timers.advance(milliseconds(1));
        // A write that kept its core long enough busy rests before the next.
        EXPECT_TRUE(processUntil([&] { return projectWrites() == c.writesAfterSpacing; }));
        // Without the edit the write at the spacing's end holds four batches, eight translations;
        // with it the write after the edit's pause already held five, ten, so the spacing brings
        // no further write.
        EXPECT_EQ(stored().size(), c.edit ? 10u : 8u);

        engine.model->release();
        waitForEnd(*workspace);
        // Released, the model finishes the last batch and the run's end writes all twelve
        // translations.
        EXPECT_EQ(stored().size(), 12u);
    }
}

// After each batch the changes are what comparing the whole project gives: followed row by row where
// that is sound, compared whole where a string had taken a gone string's translation along.
TEST_F(WorkspaceRunTest, TheChangesFollowEveryBatch) {
    TranslatableApp app = appWith({"a", "b", "c", "d", "e", "f"});
    // Four strings are to translate, so at batch size two the run has two batches, one check each.
    auto workspace = openWithChanges(app);
    engine.model->holdAfter(1);
    workspace->translate(false);
    for (int batch = 1; batch <= 2; ++batch) {
        SCOPED_TRACE(batch);
        ASSERT_TRUE(processUntil(
            [&] { return engine.model->held() && workspace->progress()->done == batch * batchSize; }));
        // Polled rather than checked once, since a row that took another's translation along is
        // compared whole off the main thread.
        EXPECT_TRUE(processUntil(
            [&] { return matchesWholeComparison(*workspace) && matchesWholeCount(*workspace); }));
        // Raising the hold lets the model deliver exactly one more batch before the next check.
        engine.model->holdAfter(batch + 1);
    }
    engine.model->release();
    waitForEnd(*workspace);
    EXPECT_TRUE(processUntil([&] { return matchesWholeComparison(*workspace); }));
}

TEST_F(WorkspaceRunTest, TheChangesFollowEveryEditAtOnce) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e", "f"});
    struct Case {
        const char* name;
        std::function<void(Workspace&)> edit;
    };
    // Each case edits one kind of row of openWithChanges, including clearing texts, which turns a
    // translated row back into one to translate.
    const std::vector<Case> cases{
        {"a new string typed", [](Workspace& w) { w.setText("Neu", id("c")); }},
        {"a reworded string typed", [](Workspace& w) { w.setText("Neues B", id("b")); }},
        {"a string that took another's translation along, typed",
         [](Workspace& w) { w.setText("F", id("f")); }},
        {"a plural form of a new string", [](Workspace& w) { w.setPluralForm("Eins", "one", id("d")); }},
        {"an unchanged translation typed over", [](Workspace& w) { w.setText("Anders", id("a")); }},
        {"a translation cleared", [](Workspace& w) { w.setText("", id("a")); }},
        {"a reworded string cleared", [](Workspace& w) { w.setText("", id("b")); }},
        {"a typed text cleared again",
         [](Workspace& w) {
             w.setText("Neu", id("e"));
             w.setText("", id("e"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openWithChanges(app);
        c.edit(*workspace);
        // Without waiting: what the window shows right after the edit.
        EXPECT_TRUE(matchesWholeComparison(*workspace));
        // After the events are taken the changes must still match, so a late result of a whole
        // comparison cannot undo what was shown right after the edit.
        processPendingEvents();
        EXPECT_TRUE(matchesWholeComparison(*workspace));
    }
}

// A whole comparison made from a copy of the project is still under way when rows change: its result,
// older than they are, does not take them back.
TEST_F(WorkspaceRunTest, AnOlderWholeComparisonKeepsTheRowsFollowedSince) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e", "f"});
    // A translation whose recorded English is the string's current English, so the string it lands
    // on counts as up to date.
    const auto fromItsEnglish = [](const std::string& key) {
        StringTranslation translation = translated("Neu " + key);
        translation.source = "Text " + key;
        return translation;
    };
    struct Case {
        const char* name;
        std::function<void(Workspace&)> change;
    };
    const std::vector<Case> cases{
        {"a new string typed", [](Workspace& w) { w.setText("Neu", id("c")); }},
        {"a reworded string typed", [](Workspace& w) { w.setText("Neues B", id("b")); }},
        {"a batch of a new string",
         [&](Workspace& w) {
             // A batch applied straight to the workspace, with empty progress and the project's
             // language, as the run would hand it over.
             w.applyBatch({{id("d"), fromItsEnglish("d")}}, TranslationJob::Progress{}, "de");
         }},
        {"a new string typed twice",
         [](Workspace& w) {
             w.setText("Neu", id("e"));
             w.setText("Neuer", id("e"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openWithChanges(app);
        // f took g's translation along, so its own is compared whole, off the main thread; the write
        // starts that comparison now, and its result waits for the main thread.
        workspace->applyBatch({{id("f"), fromItsEnglish("f")}}, TranslationJob::Progress{}, "de");
        // The write is made now, so the whole comparison it starts is already under way when the
        // case changes a row.
        workspace->flush();
        c.change(*workspace);
        // A row the comparison found taking another's translation along is compared again, once more.
        ASSERT_TRUE(settleBackgroundWork());
        EXPECT_TRUE(processUntil([&] { return matchesWholeComparison(*workspace); }));
    }
}

TEST_F(WorkspaceRunTest, TheEndShowsFailuresAndErrorsButNoCancellation) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e", "f", "g"});
    struct Case {
        const char* name;
        std::set<std::string> failing;
        std::exception_ptr error;
        std::exception_ptr termError;
        std::optional<std::string> expectedProblem;
        bool recorded;
    };
    // Seven strings, of which six fail; the shown problem names only five of them, each as its
    // English, a colon and the model's rejection.
    const std::set<std::string> six{id("a"), id("b"), id("c"), id("d"), id("e"), id("f")};
    const std::vector<Case> cases{
        {"success", {}, nullptr, nullptr, std::nullopt, true},
        {"six failures give five lines", six, nullptr, nullptr,
         "Text a: rejected a\nText b: rejected b\nText c: rejected c\nText d: rejected d\nText e: rejected e",
         false},
        {"an error of the model",
         {},
         std::make_exception_ptr(std::runtime_error("The model is down")),
         nullptr,
         "The model is down",
         false},
        {"a cancellation from the job",
         {},
         std::make_exception_ptr(CancellationError()),
         nullptr,
         std::nullopt,
         false},
        {"an error of the term choice",
         {},
         nullptr,
         std::make_exception_ptr(std::runtime_error("No terms")),
         "No terms",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh workspace with the model's failures and errors set before
        // the run.
        auto workspace = openGerman(app);
        engine.model->failing = c.failing;
        engine.model->error = c.error;
        engine.model->errorAfter = 1;
        engine.model->termError = c.termError;

        workspace->translate(false);
        waitForEnd(*workspace);

        EXPECT_FALSE(workspace->translating());
        EXPECT_FALSE(workspace->progress());
        if (c.expectedProblem)
            EXPECT_EQ(workspace->problem(), Workspace::Problem::failed(*c.expectedProblem));
        else
            EXPECT_FALSE(workspace->problem());
        // Whether the file holds the recorded English tells whether the run ended as a success.
        EXPECT_EQ(TranslationProject::load(app, "de").sourceText.has_value(), c.recorded);
    }
}

// A disk that refuses the write recording the run's English, the last write of a run, which no other
// write joins.
class RefusesTheRecordedEnglish : public FileCalls {
  public:
    // Fails only a write whose data holds the JSON key of the recorded English and hands every
    // other write to the normal call; batch writes during a run lack that key, so only the run's
    // last write is refused.
    ssize_t write(int file, std::string_view data) override {
        if (data.find("\"sourceText\"") != std::string_view::npos) {
            // Sets ENOSPC and returns -1 as a failing POSIX write does, which is why the problem
            // text holds "No space left on device".
            errno = ENOSPC;
            return -1;
        }
        return FileCalls::write(file, data);
    }

  private:
    // Ties this object in as the file calls while it lives; the test keeps it in a block so the
    // disk works again after it.
    FileCalls::Substitute m_substitute{*this};
};

TEST_F(WorkspaceRunTest, ARunsLastWriteThatFailsIsToldAndKeptUnsaved) {
    // Two strings give a single batch, so the refused write is the run's end.
    const TranslatableApp app = appWith({"a", "b"});
    auto workspace = openGerman(app);
    {
        RefusesTheRecordedEnglish disk;
        workspace->translate(false);
        waitForEnd(*workspace);
        ASSERT_TRUE(workspace->problem());
        EXPECT_TRUE(workspace->problem()->text.find("No space left on device") != std::string::npos)
            << workspace->problem()->text;
        // The refused project stays listed as unsaved for German, while the file still lacks the
        // recorded English.
        ASSERT_EQ(workspace->unsavedProjects().size(), 1u);
        EXPECT_EQ(workspace->unsavedProjects().front().language, "de");
        EXPECT_FALSE(TranslationProject::load(app, "de").sourceText);
    }
    // Written at the next chance, once the disk takes it.
    workspace->quit();
    EXPECT_TRUE(TranslationProject::load(app, "de").sourceText);
}

TEST_F(WorkspaceRunTest, WhatTheFileLacksIsCountedAsAnswersAndEdits) {
    struct Case {
        const char* name;
        std::optional<std::string> typedAfterTheRun;
        // What the unsaved project holds beyond the file, counted as model answers and person's
        // edits.
        std::pair<int, int> answersAndEdits;
    };
    const std::vector<Case> cases{
        {"a run's answers", std::nullopt, {2, 0}},
        {"a run's answers, one edited after", "Eigenes a", {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openGerman(appWith({"a", "b"}));
        // A disk that takes no write while it lives, so everything the run and the edit produce
        // stays unsaved.
        FullDisk disk;
        workspace->translate(false);
        waitForEnd(*workspace);
        if (c.typedAfterTheRun) {
            workspace->setText(*c.typedAfterTheRun, id("a"));
            // Lets the edit's pause end, so its write is tried and fails; the edited "a" then
            // counts as an edit instead of an answer.
            timers.advance(Workspace::writeBackDelay);
        }
        const std::vector<Workspace::UnsavedProject> unsaved = workspace->unsavedProjects();
        ASSERT_EQ(unsaved.size(), 1u);
        EXPECT_EQ(std::pair(unsaved.front().answers, unsaved.front().edits), c.answersAndEdits);
    }
}

TEST_F(WorkspaceRunTest, TheRunsKeyTermsAreSavedOnlyWhenTheChoiceFoundSomethingNew) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> chosen;
        bool expectWritten;
    };
    const std::vector<Case> cases{
        {"a new term", {{"Text", "Texte"}}, true},
        {"nothing new", {}, false},
    };
    const TranslatableApp app = appWith({"a", "b"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openGerman(app);
        // The file's stamp before the run, compared after it to tell whether the term choice
        // caused a write.
        const std::optional<FileStamp> before = FileStamp::of(TranslationProject::fileURL(app, "de"));
        engine.model->chosenTerms = c.chosen;
        // Held before any batch, so the only possible write is the one for the chosen terms.
        engine.model->holdAfter(0);
        workspace->translate(false);
        // Held before its first batch: all the run has done is choose the terms.
        ASSERT_TRUE(processUntil([&] { return engine.model->held(); }));
        processPendingEvents();
        // Waits for writes already started, so a missing write is not merely a late one.
        workspace->waitForWrites();
        EXPECT_EQ(FileStamp::of(TranslationProject::fileURL(app, "de")) != before, c.expectWritten);
        // With nothing new chosen the file keeps its empty terms and is not written.
        EXPECT_EQ(TranslationProject::load(app, "de").terms, c.chosen);
        engine.model->release();
        waitForEnd(*workspace);
    }
}

TEST_F(WorkspaceRunTest, ALanguageChosenDuringTheRunGetsNothingOfIt) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e"});
    struct Case {
        const char* name;
        // Batches delivered before the switch.
        int before;
    };
    const std::vector<Case> cases{{"before the first batch", 0}, {"after the first batch", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openGerman(app);
        // Removes any French project file, so French starts empty and anything in it must have
        // come from the run.
        std::filesystem::remove(TranslationProject::fileURL(app, "fr"));
        engine.model->chosenTerms = {{"Text", "Texte"}};
        engine.model->holdAfter(c.before);

        workspace->translate(false);
        if (c.before > 0) {
            ASSERT_TRUE(processUntil(
                [&] { return engine.model->held() && workspace->project()->translations.size() == 2; }));
        }
        // The switch comes while the model is held, before its first batch or after it, depending
        // on the case.
        workspace->selectLanguage("fr");
        engine.model->release();
        waitForEnd(*workspace);

        EXPECT_EQ(workspace->language(), "fr");
        EXPECT_TRUE(workspace->project()->translations.empty());
        EXPECT_TRUE(workspace->project()->terms.empty());
        EXPECT_FALSE(workspace->project()->sourceText);
        EXPECT_TRUE(TranslationProject::load(app, "fr").translations.empty());
        // German keeps what landed before the switch, two translations per batch delivered, and
        // French gets neither translations, terms nor recorded English.
        EXPECT_EQ(TranslationProject::load(app, "de").translations.size(),
                  static_cast<std::size_t>(c.before * batchSize));
    }
}

TEST_F(WorkspaceRunTest, StopEndsTheRunAtOnceAndASecondStartOwnsTheState) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e"});
    auto workspace = openGerman(app);
    engine.model->holdAfter(1);
    workspace->translate(false);
    // The first run has landed its first batch, "a" and "b", and is held before its second.
    ASSERT_TRUE(
        processUntil([&] { return engine.model->held() && workspace->project()->translations.size() == 2; }));

    // Stop clears the running state and progress at once, without waiting for the model to return.
    workspace->stop();

    EXPECT_FALSE(workspace->translating());
    EXPECT_FALSE(workspace->progress());
    const std::uint64_t stopped = workspace->runID();

    // The second run starts before the first has noticed the stop, and waits before its first batch.
    engine.model->holdAfter(0);
    // A second run with all, started while the first run's model call is still held; it takes the
    // next run id.
    workspace->translate(true);
    EXPECT_TRUE(workspace->translating());
    EXPECT_EQ(workspace->runID(), stopped + 1);
    // The first run's model call has now returned, and the second run is held before its first
    // batch.
    ASSERT_TRUE(processUntil([&] { return engine.model->finished() == 1 && engine.model->held(); }));
    processPendingEvents();

    // The first run's end was stale: no problem, the second run's state untouched.
    EXPECT_FALSE(workspace->problem());
    EXPECT_TRUE(workspace->translating());
    // The second run counts all five strings, the two already answered included, since all takes
    // model answers again.
    EXPECT_EQ(workspace->progress()->total, 5);
    EXPECT_EQ(workspace->project()->translations.size(), 2u);

    engine.model->release();
    waitForEnd(*workspace);
    EXPECT_FALSE(workspace->translating());
    EXPECT_EQ(workspace->project()->translations.size(), 5u);
    EXPECT_FALSE(workspace->problem());
}

TEST_F(WorkspaceRunTest, ABatchStillOnItsWayWhenStopped) {
    const TranslatableApp app = appWith({"a", "b", "c"});
    auto workspace = openGerman(app);
    engine.model->holdAfter(1);
    // With the key at hand and a server endpoint, the worker starts at once; no event is processed until
    // after Stop, so the first batch is still on its way to the main thread.
    workspace->translate(false);
    // The model holds after its first batch while no event has been taken, so that batch is still
    // queued for the main thread at Stop.
    ASSERT_TRUE(heldWithoutEvents());

    workspace->stop();
    // The stopped run's model call returns; the queued batch is then taken and must be dropped.
    ASSERT_TRUE(processUntil([&] { return engine.model->finished() == 1; }));
    processPendingEvents();

    EXPECT_TRUE(workspace->project()->translations.empty());
    EXPECT_TRUE(TranslationProject::load(app, "de").translations.empty());
    EXPECT_FALSE(workspace->progress());
}

TEST_F(WorkspaceRunTest, TheModelCheckAsksOnlyTheAppleModels) {
    const TranslatableApp app = appWith({"a"});
    struct Case {
        const char* name;
        std::string endpoint;
        std::set<std::string> unsupported;
        std::optional<AppleModels::Kind> asked;
        bool runs;
    };
    // The endpoint is read case-insensitively and trimmed; only endpoints naming Apple's models
    // are checked, a server endpoint never, even with German marked unsupported.
    const std::vector<Case> cases{
        {"on-device, written loosely", " APPLE:On-Device\n", {}, AppleModels::Kind::onDevice, true},
        {"through the shortcut", "apple:chatgpt", {}, AppleModels::Kind::chatGPT, true},
        {"a server", "http://localhost:11434/v1", {"de"}, std::nullopt, true},
        {"on-device without German", "apple:on-device", {"de"}, AppleModels::Kind::onDevice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preferences.setEndpoint(c.endpoint);
        engine.unsupported = c.unsupported;
        // Clears the recorded checks so each case sees only its own.
        engine.modelChecks.set({});
        auto workspace = openGerman(app);
        const std::size_t before = runs();

        workspace->translate(false);
        waitForEnd(*workspace);

        const auto checks = engine.modelChecks.get();
        if (c.asked) {
            ASSERT_EQ(checks.size(), 1u);
            EXPECT_EQ(checks[0], std::make_pair(std::string("de"), *c.asked));
        } else {
            EXPECT_TRUE(checks.empty());
        }
        EXPECT_EQ(runs(), before + (c.runs ? 1 : 0));
        EXPECT_FALSE(workspace->translating());
        EXPECT_FALSE(workspace->progress());
        // A failed check starts no model call and shows the unsupported language as the problem.
        if (!c.runs) {
            EXPECT_EQ(workspace->problem(), Workspace::Problem::unsupportedLanguage("de"));
        }
    }
}

TEST_F(WorkspaceRunTest, WhatThePersonChangesDuringARunStands) {
    struct Case {
        const char* name;
        std::function<void(Workspace&)> edit;
        // The translation of "c" after the run; none: it has none.
        std::optional<std::string> expectText;
        std::optional<std::map<std::string, std::string>> expectForms;
        StringTranslation::Origin origin = StringTranslation::Origin::person;
    };
    const std::vector<Case> cases{
        {"a text typed", [](Workspace& w) { w.setText("Meins", id("c")); }, "Meins", std::nullopt},
        {"a letter typed and taken back leaves the run its answer",
         [](Workspace& w) {
             w.setText("Alt cx", id("c"));
             w.setText("Alt c", id("c"));
         },
         "de:Text c", std::nullopt, StringTranslation::Origin::model},
        {"a plural form set", [](Workspace& w) { w.setPluralForm("Eins", "one", id("c")); }, std::nullopt,
         std::map<std::string, std::string>{{"one", "Eins"}, {"other", "Alt c"}}},
        {"a model translation kept", [](Workspace& w) { w.keep(id("c")); }, "Alt c", std::nullopt},
        {"a translation cleared", [](Workspace& w) { w.setText("", id("c")); }, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every string starts with the model translation "Alt <key>" from its current English, so
        // all redoes them: "a" and "b" in the first batch, "c" and "d" in the second.
        const TranslatableApp app = appWith({"a", "b", "c", "d"});
        std::map<std::string, StringTranslation> old;
        // Typing back the old text, or a plural form whose "other" keeps the old text, is checked
        // against how the run's answer for "c" is then merged.
        for (const std::string key : {"a", "b", "c", "d"}) {
            old[key] = translated("Alt " + key);
            old[key].source = "Text " + key;
        }
        auto workspace = openGerman(app, old);
        engine.model->holdAfter(1);
        // Everything again: "c" goes in the second batch, which waits until the person has changed it.
        workspace->translate(true);
        // Held after the first batch, so the edit of "c" comes before the batch holding "c" is
        // merged.
        ASSERT_TRUE(processUntil([&] { return engine.model->held() && workspace->progress()->done == 2; }));
        c.edit(*workspace);
        engine.model->release();
        waitForEnd(*workspace);
        // Lets the edit's pause end so its write is made before memory and file are compared.
        timers.advance(Workspace::writeBackDelay);

        const auto& translations = workspace->project()->translations;
        EXPECT_EQ(translations.at(id("d")).text, "de:Text d");
        const auto found = translations.find(id("c"));
        // Cleared, "c" has no translation left; in every other case it has a text or plural forms.
        ASSERT_EQ(found != translations.end(), c.expectText || c.expectForms);
        if (found != translations.end()) {
            EXPECT_EQ(found->second.origin, c.origin);
            EXPECT_EQ(found->second.text, c.expectText);
            EXPECT_EQ(found->second.plural, c.expectForms);
        }
        EXPECT_FALSE(workspace->problem());
        // What the workspace holds and what the file holds must agree as JSON.
        EXPECT_EQ(workspace->project()->toJson(), TranslationProject::load(app, "de").toJson());
    }
}

} // namespace
} // namespace orvel::testing

namespace orvel::testing {
namespace {

// The run ends once its last write is made; what the person changes while that write is under way is in
// the changes and the counts the end starts from, and reaches the disk.
TEST_F(WorkspaceRunTest, AnEditDuringTheEndsWriteIsComparedAndCounted) {
    const TranslatableApp app = appWith({"a", "b", "c", "d", "e"});
    writeProject(app, "de");
    // The project is written empty and German is chosen before the open, with no translations
    // passed.
    defaults.set("language." + std::string(bundleID), std::string("de"));
    // The load runs at once; then every write waits until the test lets it go.
    HeldFileWork writes;
    auto workspace = open(app, writes);
    processPendingEvents();
    // Holding starts only after the load, so the open itself is not held.
    writes.holding = true;
    workspace->translate(false);
    // Until the run records the English, which comes with its last write.
    ASSERT_TRUE(processUntil([&] {
        // Lets earlier writes go while the recorded English is missing, so the run reaches its
        // last write, which then stays held.
        if (!writes.held.empty() && !workspace->project()->sourceText)
            writes.releaseOne();
        return workspace->project()->sourceText.has_value() && !writes.held.empty();
    }));
    EXPECT_TRUE(workspace->translating());
    // Two edits made while the end's write is held: one clears "a", the other types a new text for
    // "b".
    workspace->setText("", id("a"));
    workspace->setText("Text b %@", id("b"));
    // Releasing every held write lets the run's end finish with the edits already in its changes
    // and counts.
    while (!writes.held.empty())
        writes.releaseOne();
    waitForEnd(*workspace);
    ASSERT_TRUE(processUntil([&] { return workspace->problemsReady(); }));
    // Writes pass again, so the edits' own write-back goes out once the pause ends.
    writes.holding = false;
    EXPECT_TRUE(processUntil([&] { return matchesWholeComparison(*workspace); }));
    EXPECT_TRUE(matchesWholeCount(*workspace));
    timers.advance(Workspace::writeBackDelay);
    while (!writes.held.empty())
        writes.releaseOne();
    const TranslationProject stored = TranslationProject::load(app, "de");
    // The file holds the edits, not the run's answers: no "a", and "b" as typed.
    EXPECT_FALSE(stored.translations.contains(id("a")));
    EXPECT_EQ(stored.translations.at(id("b")).text, "Text b %@");
}

TEST_F(WorkspaceRunTest, QuitStopsTheRunFirstAndWritesWhatTheWorkspaceHoldsOnce) {
    struct Case {
        const char* name;
        bool run;
        // The run's first batch has reached the project before the quit.
        bool batchMerged;
        bool editWaiting;
        int writesByQuit;
        std::size_t translationsKept;
    };
    // Quit stops a run first; a batch already taken by the main thread is merged and written by
    // quit, batches already on disk cost no write, and a waiting edit is written once with them.
    const std::vector<Case> cases{
        {"a batch handed to the main thread and not merged yet is merged and written", true, false, false, 1,
         2},
        {"the merged batches are on disk already", true, true, false, 0, 2},
        {"an edit waiting for its write-back is written once with the merged batches", true, true, true, 1,
         3},
        {"without a run an edit waiting is written once", false, false, true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no project files and a fresh model.
        std::filesystem::remove_all(scratch.path() / "home");
        engine.model = std::make_shared<ScriptedModel>();
        const TranslatableApp app = appWith({"a", "b", "c"});
        auto workspace = openGerman(app);
        if (c.run) {
            engine.model->holdAfter(1);
            workspace->translate(false);
            // The first batch has been delivered but not yet taken by the main thread.
            ASSERT_TRUE(heldWithoutEvents());
            if (c.batchMerged) {
                ASSERT_TRUE(processUntil([&] { return workspace->project()->translations.size() == 2; }));
                // The merged batch is written as soon as the main thread has taken what landed with it.
                processPendingEvents();
            }
        }
        if (c.editWaiting)
            workspace->setText("Meins", id("c"));

        // The writes counter before quit, so only writes made by quit and after are counted.
        const int writesBefore = writesMade;
        workspace->quit();
        EXPECT_FALSE(workspace->translating());
        // Quit ends the run at once and makes its writes before it returns.
        EXPECT_EQ(writesMade - writesBefore, c.writesByQuit);

        // The held model is let go so that any late delivery would show up below.
        engine.model->release();
        ASSERT_TRUE(processUntil(
            [&] { return engine.model->finished() == static_cast<int>(engine.model->calls().size()); }));
        processPendingEvents();
        // Nothing of the run lands after the quit, and nothing more is written.
        EXPECT_EQ(workspace->project()->translations.size(), c.translationsKept);
        EXPECT_EQ(TranslationProject::load(app, "de").translations.size(), c.translationsKept);
        EXPECT_EQ(writesMade - writesBefore, c.writesByQuit);
        // Destroying the workspace after quit writes nothing more.
        workspace.reset();
        EXPECT_EQ(writesMade - writesBefore, c.writesByQuit);
    }
}

} // namespace
} // namespace orvel::testing
