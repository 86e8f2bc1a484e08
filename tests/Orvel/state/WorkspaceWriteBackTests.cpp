/*
 * Tests how a Workspace writes a German project back to disk, driven by the fixture's fake clock:
 * timers.advance moves time and timers.fired counts the timers that have gone off. Edits, notes
 * and translation batches are each held for a pause or spacing, then written. Failed writes,
 * project files another program changed, and flushes before a language switch, an explicit flush
 * or the workspace's end are also covered. Each case opens a fresh app through openGerman, makes
 * changes, moves the clock and reads the files back with TranslationProject::load,
 * OverlayWriter::read or AppNotes::load.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/OrvelPaths.h"
#include "engine/apps/OverlayWriter.h"
#include "tests/Orvel/state/WorkspaceFixture.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::WorkspaceTest;

// Id of the entry that the edit tests change with setText and that storedText looks up in a
// project's translations.
constexpr const char* openID = "Main\x1FOpen";

// Returns nullopt when the project has no entry for openID, so an entry that is missing and one
// whose text is empty give different results in the expectations.
std::optional<std::string> storedText(const TranslationProject& project) {
    const auto found = project.translations.find(openID);
    if (found == project.translations.end())
        return std::nullopt;
    return found->second.text;
}

// Adds a helper that gives each table case its own app in German, and the path of that app's notes
// file.
class WorkspaceWriteBackTest : public WorkspaceTest {
  protected:
    // A fresh app opened in German, with no file written for German yet.
    std::unique_ptr<Workspace> openGerman(TranslatableApp& app) {
        // Wiping the scratch home first removes any project, overlay or notes file an earlier case
        // in the same loop wrote, so every case starts with nothing saved for German.
        fs::remove_all(scratch.path() / "home");
        app = makeApp();
        // The language is stored under "language." plus the bundle id before open, so the
        // workspace starts on German rather than on any language chosen before.
        defaults.set(std::string("language.") + bundleID, std::string("de"));
        return open(app);
    }

    fs::path notesFile(const TranslatableApp& app) const { return app.projectFolder() / "notes.json"; }
};

// Each setText restarts the write-back pause, so the cases hold only if Workspace::writeBackDelay
// is longer than 100 ms and no longer than 400 ms.
TEST_F(WorkspaceWriteBackTest, EditsAreWrittenOnceAPauseAfterTheLastOne) {
    struct Case {
        const char* name;
        std::chrono::milliseconds gap;
        int writes;
    };
    const std::vector<Case> cases{
        {"five edits in a quick burst", 100ms, 1},
        {"five edits further apart than the pause", 400ms, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        const auto workspace = openGerman(app);
        // No German file exists yet, so no language is listed until the first write succeeds.
        EXPECT_TRUE(workspace->languages().empty());
        // timers.fired counts for the whole fixture, including timers from opening, so only the
        // difference from here on is compared.
        const int firedBefore = timers.fired;
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                timers.advance(c.gap);
            workspace->setText("Fassung " + std::to_string(i), openID);
        }
        // With 400 ms gaps, the first four edits each had their pause run out during the next gap:
        // 4 writes fired before this point and the fifth comes 1 ms later. With 100 ms gaps, no
        // pause ran out, so the counts are 0 and then 1.
        timers.advance(Workspace::writeBackDelay - 1ms);
        EXPECT_EQ(timers.fired - firedBefore, c.writes - 1);
        timers.advance(1ms);
        EXPECT_EQ(timers.fired - firedBefore, c.writes);

        // One write updates both the project file and the overlay table, and both hold only the
        // last of the five texts.
        EXPECT_EQ(storedText(TranslationProject::load(app, "de")), "Fassung 4");
        EXPECT_EQ(storedText(OverlayWriter::read(app, "de")), "Fassung 4");
        EXPECT_EQ(workspace->languages(), std::vector<std::string>{"de"});
        EXPECT_EQ(workspace->problem(), std::nullopt);
    }
}

// A regular file put where a folder must be makes the write fail. Blocking the overlay folder
// still lets the project file be written. Blocking the project folder stops both.
TEST_F(WorkspaceWriteBackTest, AFailedWriteBackShowsTheFileLayersMessageAndKeepsTheEditForTheNextOne) {
    struct Case {
        const char* name;
        // Where a regular file stands in the way.
        std::function<fs::path(const TranslatableApp&)> blocked;
        bool projectSaved;
    };
    const std::vector<Case> cases{
        {"the overlay folder",
         [](const TranslatableApp& app) { return OrvelPaths::lproj("de", app.dataFolder()); }, true},
        {"the project folder", [](const TranslatableApp& app) { return app.projectFolder(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        const auto workspace = openGerman(app);
        // The blocker goes exactly where the folder would be, after removing anything already
        // there. Its parent is created so that the regular file can be written.
        const fs::path blocked = c.blocked(app);
        fs::remove_all(blocked);
        fs::create_directories(blocked.parent_path());
        StringsFiles::writeAtomically("in the way", blocked);

        workspace->setText("Neu", openID);
        timers.advance(Workspace::writeBackDelay);
        // ASSERT stops the case here, so problem() is never dereferenced when it is empty.
        ASSERT_TRUE(workspace->problem());
        EXPECT_EQ(workspace->problem()->kind, WorkspaceProblem::Kind::failed);
        // The message has to name the blocked path, so the printed text is added to help when it
        // does not.
        EXPECT_NE(workspace->problem()->text.find(blocked.string()), std::string::npos)
            << workspace->problem()->text;
        // The failed write leaves the edit in the workspace's project, so a later write can still
        // save it.
        EXPECT_EQ(storedText(*workspace->project()), "Neu");
        // Even when the project file was saved, a failed overlay write keeps German out of the
        // listed languages.
        EXPECT_TRUE(workspace->languages().empty());
        EXPECT_EQ(fs::exists(TranslationProject::fileURL(app, "de")), c.projectSaved);
        EXPECT_TRUE(OverlayWriter::read(app, "de").translations.empty());
        // Tables written beside a project file that failed are dropped with it.
        std::error_code listing;
        for (const auto& entry : fs::directory_iterator(OrvelPaths::lproj("de", app.dataFolder()), listing))
            EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();

        // Once the blocker is removed, publish writes the kept edit, and both layers read back
        // "Neu" without a new setText.
        fs::remove(blocked);
        workspace->publish();
        EXPECT_EQ(storedText(TranslationProject::load(app, "de")), "Neu");
        EXPECT_EQ(storedText(OverlayWriter::read(app, "de")), "Neu");
    }
}

// What another program left in the project file is kept beside it before a write-back replaces it, and
// the person is told where; a copy kept while that is still shown joins it.
TEST_F(WorkspaceWriteBackTest, AProjectFileAnotherProgramChangedIsKeptAsideAndTheCopyShown) {
    // One change checks the first kept copy. Two checks that a second copy, made while the first
    // is still shown, gets its own suffix and is added to the same message.
    for (const int changes : {1, 2}) {
        SCOPED_TRACE(changes);
        TranslatableApp app;
        const auto workspace = openGerman(app);
        workspace->setText("Fassung", openID);
        timers.advance(Workspace::writeBackDelay);
        const fs::path file = TranslationProject::fileURL(app, "de");
        std::string shown;
        for (int change = 1; change <= changes; ++change) {
            const std::string theirs =
                std::string(R"({"app": "com.example.Notes", "language": "de", "terms": )") +
                R"({"File": "Akte )" + std::to_string(change) + R"("}})";
            testing::writeBytes(scratch / "theirs.json", theirs);
            // Renaming a finished file over the project file replaces it in one step, as another
            // program saving its own copy would.
            fs::rename(scratch / "theirs.json", file);
            workspace->setText("Fassung " + std::to_string(change), openID);
            timers.advance(Workspace::writeBackDelay);
            // += appends the suffix to the whole path: ".changed" for the first kept copy,
            // ".changed-2" for the second.
            const fs::path copy = fs::path(file) += change == 1 ? ".changed" : ".changed-2";
            EXPECT_EQ(testing::readBytes(copy), theirs);
            // The expected message lists the kept copies' paths in order, one per line, which is
            // what keptAside is compared with.
            shown += (change == 1 ? "" : "\n") + copy.string();
        }
        EXPECT_EQ(storedText(TranslationProject::load(app, "de")), "Fassung " + std::to_string(changes));
        EXPECT_EQ(workspace->problem(), WorkspaceProblem::keptAside(shown));
    }
}

// Notes follow their own pause. The cases hold only if Workspace::notesSaveDelay is longer than
// 200 ms and no longer than 600 ms.
TEST_F(WorkspaceWriteBackTest, NotesAreSavedOnceAPauseAfterTheirLastChange) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::chrono::milliseconds gap;
        int writes;
    };
    const std::vector<Case> cases{
        {"two changes within the pause", {"Kurz.", "Knapp."}, 200ms, 1},
        {"two changes further apart", {"Kurz.", "Knapp."}, 600ms, 2},
        {"notes equal to the current ones", {""}, 200ms, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        const auto workspace = openGerman(app);
        const int firedBefore = timers.fired;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            if (i > 0)
                timers.advance(c.gap);
            workspace->setNotes(AppNotes{c.texts[i], {}});
        }
        // With 600 ms gaps the first save fired during the gap, and this advance fires the second.
        // With 200 ms gaps only the last change's save fires.
        timers.advance(Workspace::notesSaveDelay);
        EXPECT_EQ(timers.fired - firedBefore, c.writes);
        EXPECT_EQ(fs::exists(notesFile(app)), c.writes > 0);
        if (c.writes > 0) {
            EXPECT_EQ(AppNotes::load(app).notes, c.texts.back());
        }
    }
}

// Glossary terms come from the notes, so changing them makes the problem checks stale, while plain
// notes text does not.
TEST_F(WorkspaceWriteBackTest, AGlossaryChangeEmptiesTheProblemChecksAndANotesTextChangeKeepsThem) {
    struct Case {
        const char* name;
        AppNotes notes;
        bool checksKept;
    };
    const std::vector<Case> cases{
        {"the notes text", AppNotes{"Kurz.", {}}, true},
        {"a glossary entry", AppNotes{"", {AppManifest::Term{"Open", std::nullopt, false}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        const auto workspace = openGerman(app);
        TranslationProject project = *workspace->project();
        // The translation "Offen" together with the term Open → "Aufmachen" gives the one cached
        // problem the assertion below needs.
        project.translations[openID] = testing::translated("Offen");
        project.terms["Open"] = "Aufmachen";
        workspace->setProject(project);
        // The checks run asynchronously, so events are processed until they report ready before
        // the cache is inspected.
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        ASSERT_EQ(workspace->problemCache().size(), 1u);

        workspace->setNotes(c.notes);
        EXPECT_EQ(workspace->problemCache().size(), c.checksKept ? 1u : 0u);
        // A cleared cache is still reported as ready rather than as checks pending.
        EXPECT_TRUE(workspace->problemsReady());
    }
}

// Each action must write what is pending right away, without waiting for the timers.
TEST_F(WorkspaceWriteBackTest, PendingWritesAreFlushedBeforeALanguageSwitchAndOnRequest) {
    struct Case {
        const char* name;
        bool edited;
        std::function<void(std::unique_ptr<Workspace>&)> action;
        bool projectWritten;
        bool notesWritten;
    };
    const std::vector<Case> cases{
        {"choosing another language writes the edit first", true,
         [](std::unique_ptr<Workspace>& w) { w->selectLanguage("fr"); }, true, false},
        {"flush writes the edit and the notes", true, [](std::unique_ptr<Workspace>& w) { w->flush(); }, true,
         true},
        {"flush with nothing pending", false, [](std::unique_ptr<Workspace>& w) { w->flush(); }, false,
         false},
        {"the workspace ending writes the edit and the notes", true,
         [](std::unique_ptr<Workspace>& w) { w.reset(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        // Not const, so the last case's action can reset the pointer and end the workspace.
        auto workspace = openGerman(app);
        if (c.edited) {
            workspace->setText("Neu", openID);
            workspace->setNotes(AppNotes{"Kurz.", {}});
        }
        c.action(workspace);

        EXPECT_EQ(fs::exists(TranslationProject::fileURL(app, "de")), c.projectWritten);
        if (c.projectWritten) {
            EXPECT_EQ(storedText(TranslationProject::load(app, "de")), "Neu");
            EXPECT_EQ(storedText(OverlayWriter::read(app, "de")), "Neu");
        }
        EXPECT_EQ(fs::exists(notesFile(app)), c.notesWritten);

        // Nothing is written twice, and the newly chosen project is not written in the old one's place.
        const int firedBefore = timers.fired;
        timers.advance(1s);
        // Only the language switch leaves something pending. It writes the project edit first, but
        // the notes wait for their own timer, which fires once within the second. After a flush,
        // or after the workspace has ended, no timer fires, and the new French project is never
        // written.
        EXPECT_EQ(timers.fired - firedBefore, c.edited && !c.notesWritten ? 1 : 0);
        EXPECT_FALSE(fs::exists(TranslationProject::fileURL(app, "fr")));
    }
}

// Two batches applied back to back must both reach the file, whether the write happens on the next
// event turn or is forced by a switch, a flush or the workspace ending.
TEST_F(WorkspaceWriteBackTest, BatchesThatLandTogetherAreWrittenOnceAndNeverLeftBehind) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<Workspace>&)> action;
    };
    const std::vector<Case> cases{
        {"the main thread's next turn", [](std::unique_ptr<Workspace>&) { testing::processPendingEvents(); }},
        {"choosing another language first", [](std::unique_ptr<Workspace>& w) { w->selectLanguage("fr"); }},
        {"a flush first", [](std::unique_ptr<Workspace>& w) { w->flush(); }},
        {"the workspace ending first", [](std::unique_ptr<Workspace>& w) { w.reset(); }},
    };
    // The second batch uses a different entry, so the stored project shows whether the later batch
    // was dropped.
    const std::string closeID = SourceString::id("Main", "Close");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslatableApp app;
        auto workspace = openGerman(app);
        workspace->applyBatch({{openID, testing::translated("Öffnen")}}, {}, "de");
        workspace->applyBatch({{closeID, testing::translated("Schließen")}}, {}, "de");
        c.action(workspace);
        // Events are processed after every action, so work the action scheduled gets to run before
        // the file is read.
        testing::processPendingEvents();

        const TranslationProject stored = TranslationProject::load(app, "de");
        EXPECT_EQ(storedText(stored), "Öffnen");
        EXPECT_TRUE(stored.translations.contains(closeID));
    }
}

// Batches merged while the last ones are being written, or soon after, are written once, when the
// spacing of the merged writes runs out, however fast they came. (A flush or the workspace's end waits
// for the write under way, which a held write never ends; that they write waiting batches at once is the
// table above.)
TEST_F(WorkspaceWriteBackTest, BatchesMergedWithinTheSpacingAreWrittenOnceItRunsOut) {
    using std::chrono::milliseconds;
    struct Case {
        const char* name;
        int batchesDuringTheWrite;
        int batchesAfterIt;
        int writes;
    };
    const std::vector<Case> cases{
        {"none", 0, 0, 1},
        {"one during the write", 1, 0, 2},
        {"three during the write", 3, 0, 2},
        {"two after the write", 0, 2, 2},
        {"one during and two after", 1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(scratch.path() / "home");
        // Four empty keys give at most four batches (one, then at most three more in any case),
        // each with its own key.
        const TranslatableApp app = makeApp({{"Open", ""}, {"Close", ""}, {"Save", ""}, {"Quit", ""}});
        defaults.set(std::string("language.") + bundleID, std::string("de"));
        // The load runs at once; each write waits until the test lets it go, until the workspace ends.
        std::vector<std::function<std::function<void()>()>> held;
        int writes = 0;
        bool holding = false;
        Services heldServices = services();
        heldServices.runFileWork = [&](QObject*, std::function<std::function<void()>()> work) {
            if (holding) {
                ++writes;
                held.push_back(std::move(work));
            } else if (std::function<void()> then = work()) {
                then();
            }
        };
        // Runs held work in arrival order, and processes events after each so that whatever the
        // continuation schedules, such as the next paced write, happens before the next one runs.
        const auto releaseHeld = [&] {
            while (!held.empty()) {
                auto work = std::move(held.front());
                held.erase(held.begin());
                if (std::function<void()> then = work())
                    then();
                testing::processPendingEvents();
            }
        };
        // Built directly with the held services, so the load completes before holding is switched
        // on.
        auto workspace = std::make_unique<Workspace>(app, heldServices);
        holding = true;
        const std::vector<std::string> keys{"Open", "Close", "Save", "Quit"};
        int merged = 0;
        const auto mergeOne = [&] {
            // merged picks the next unused key and grows with every batch, which is also how many
            // keys the final check expects.
            const std::string id = SourceString::id("Main", keys[static_cast<std::size_t>(merged)]);
            workspace->applyBatch({{id, testing::translated("de " + std::to_string(merged++))}}, {}, "de");
            testing::processPendingEvents();
        };
        mergeOne();
        // The first batch starts a write at once, and it stays held.
        ASSERT_EQ(held.size(), 1u);
        for (int i = 0; i < c.batchesDuringTheWrite; ++i)
            mergeOne();
        releaseHeld();
        for (int i = 0; i < c.batchesAfterIt; ++i)
            mergeOne();
        // Nothing more is written until the spacing runs out, then everything merged at once.
        timers.advance(Workspace::mergedWritesEvery - milliseconds(1));
        testing::processPendingEvents();
        EXPECT_EQ(writes, 1);
        timers.advance(milliseconds(1));
        // A write that kept a core busy is followed by a rest before the next paced one: the write the
        // case expects is waited for, not taken to be due at once.
        if (c.writes > 1) {
            // The paced write starts only after a rest, so the test waits for it to be queued
            // before releasing it.
            EXPECT_TRUE(testing::processUntil([&] { return !held.empty(); }));
        }
        releaseHeld();
        EXPECT_EQ(writes, c.writes);
        const TranslationProject stored = TranslationProject::load(app, "de");
        for (int i = 0; i < merged; ++i)
            EXPECT_TRUE(
                stored.translations.contains(SourceString::id("Main", keys[static_cast<std::size_t>(i)])))
                << keys[static_cast<std::size_t>(i)];
        // Holding is turned off before the end, so a write triggered by the workspace's
        // destruction runs instead of being queued and never released.
        holding = false;
        workspace.reset();
    }
}

// The copy that is written takes the recorded English of a large app beside the rest; both the file and
// the workspace keep all of it, small or large.
TEST_F(WorkspaceWriteBackTest, TheWrittenCopyHoldsTheRecordedEnglishAndTheTranslationsOfAnySize) {
    struct Case {
        std::size_t recorded;
        std::size_t translated;
    };
    // Pairs of recorded English and translation counts, from small to large, including one case
    // that has only recorded English and one that has only translations.
    for (const Case& c : {Case{3, 0}, Case{6000, 0}, Case{0, 12000}, Case{6000, 12000}}) {
        SCOPED_TRACE(std::to_string(c.recorded) + " recorded, " + std::to_string(c.translated) +
                     " translated");
        TranslatableApp app;
        auto workspace = openGerman(app);
        TranslationProject project;
        project.app = bundleID;
        project.language = "de";
        // sourceText stays nullopt when nothing is recorded, so the comparisons below also cover
        // the absent case.
        if (c.recorded > 0)
            project.sourceText.emplace();
        for (std::size_t i = 0; i < c.recorded; ++i)
            project.sourceText->emplace(SourceString::id("Main", "k" + std::to_string(i)),
                                        "English " + std::to_string(i));
        for (std::size_t i = 0; i < c.translated; ++i) {
            StringTranslation translation;
            translation.text = "Deutsch " + std::to_string(i);
            project.translations.emplace(SourceString::id("Other", "k" + std::to_string(i)), translation);
        }
        project.save(app);
        // Reopening makes the workspace load the project just saved instead of the empty one from
        // openGerman.
        workspace = open(app);
        workspace->setText("Öffnen", openID);
        timers.advance(Workspace::writeBackDelay);

        ASSERT_TRUE(workspace->project());
        TranslationProject expected = project;
        // The expected entry is taken from the workspace itself, so any fields setText sets
        // besides the text also match.
        expected.translations[openID] = workspace->project()->translations.at(openID);
        const TranslationProject stored = TranslationProject::load(app, "de");
        EXPECT_EQ(storedText(stored), "Öffnen");
        EXPECT_EQ(stored.sourceText, project.sourceText);
        EXPECT_EQ(stored.translations, expected.translations);
        EXPECT_EQ(workspace->project()->sourceText, project.sourceText);
        EXPECT_EQ(workspace->project()->translations, expected.translations);
    }
}

// While a run goes on, each write hands the writer only what changed since the last one; whatever kind of
// change came in between, the file then holds the project exactly as the workspace does.
TEST_F(WorkspaceWriteBackTest, EveryWriteDuringARunHoldsTheProjectAsItStands) {
    const std::string saveID = SourceString::id("Main", "Save");
    // Builds a translation that also carries its English source text.
    const auto inEnglish = [](std::string text, std::string english) {
        StringTranslation translation = testing::translated(std::move(text));
        translation.source = std::move(english);
        return translation;
    };
    struct Step {
        const char* name;
        std::function<void(Workspace&)> change;
    };
    const std::vector<Step> steps{
        {"a batch",
         [&](Workspace& w) {
             w.applyBatch({{openID, inEnglish("Öffnen", "Open")}, {saveID, inEnglish("Sichern", "Save")}}, {},
                          "de");
         }},
        {"the person's edit", [](Workspace& w) { w.setText("Aufmachen", openID); }},
        {"a batch again",
         [&](Workspace& w) {
             w.applyBatch({{saveID, inEnglish("Speichern", "Save")}}, {}, "de");
         }},
        {"a translation cleared", [](Workspace& w) { w.setText("", openID); }},
        {"a term chosen", [](Workspace& w) { w.setTerm("Open", "Öffnen"); }},
        {"the style",
         [](Workspace& w) {
             w.setStyle({TranslationStyle::Terms::translateAll, TranslationStyle::Address::formal});
         }},
        {"a batch after them",
         [&](Workspace& w) {
             w.applyBatch({{openID, inEnglish("Auf", "Open")}}, {}, "de");
         }},
        {"an update's step: retired entries, the recorded English, terms",
         [&](Workspace& w) {
             ProjectDelta step;
             step.translations.emplace(openID, inEnglish("Öffnen", "Open"));
             step.retired.emplace(SourceString::id("Main", "Close"), inEnglish("Schließen", "Close"));
             step.terms = std::map<std::string, std::string>{{"Save", "Sichern"}};
             step.recorded =
                 ProjectDelta::Recorded{std::map<std::string, std::string>{{openID, "Open"}}, "2.0"};
             w.applyUpdate(std::move(step), {}, "de");
             w.publish();
         }},
        {"an update's step that takes entries out",
         [&](Workspace& w) {
             ProjectDelta step;
             // A nullopt value takes the entry out, for both current and retired translations.
             step.translations.emplace(saveID, std::nullopt);
             step.retired.emplace(SourceString::id("Main", "Close"), std::nullopt);
             w.applyUpdate(std::move(step), {}, "de");
             w.publish();
         }},
        {"an update's step recording what differs from the English recorded before",
         [&](Workspace& w) {
             ProjectDelta step;
             step.recorded =
                 ProjectDelta::Recorded{std::nullopt, "2.1", {{openID, std::nullopt}, {saveID, "Save"}}};
             w.applyUpdate(std::move(step), {}, "de");
             w.publish();
         }},
        {"a batch after all of them",
         [&](Workspace& w) {
             w.applyBatch({{saveID, inEnglish("Sichern", "Save")}}, {}, "de");
         }},
    };
    TranslatableApp app;
    auto workspace = openGerman(app);
    // The steps need the loaded project, so the test waits until the workspace has one.
    ASSERT_TRUE(testing::processUntil([&] { return workspace->project().has_value(); }));
    workspace->setTranslating(true);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(*workspace);
        testing::processPendingEvents();
        // flush forces the pending write, so the file can be compared right after each step.
        workspace->flush();
        // encoded() compares the whole serialized project, so a field the incremental write left
        // out shows up as a difference.
        EXPECT_EQ(TranslationProject::load(app, "de").encoded(), workspace->project()->encoded());
    }
}

} // namespace
} // namespace orvel
