/*
 * Tests how a workspace finds problems in translations, keeps them in a cache filled by background
 * checks and counts them. It also tests how the workspace tells whether a running copy of the app
 * shows the chosen language. The fixture subclass scripts two strings, "File" and "Mail", and
 * builds projects with optional terms. engine.checks counts the checks started per language and
 * can hold and release them, which lets a test change the project or language while checks run.
 * The problem tests compare the cached answer with one computed on demand and cover slicing,
 * rechecking only on change, dropping checks for a language no longer chosen, the matched phrase
 * and failure text. The live tests drive platform.running, published AppState values and launch or
 * quit notices.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Orvel/state/SlicedProjectCopy.h"
#include "tests/Orvel/state/WorkspaceFixture.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using Origin = StringTranslation::Origin;
using Translations = std::map<std::string, StringTranslation>;
using TermMap = std::map<std::string, std::string>;

// This is the problem text a model translation gets when it repeats the English.
constexpr const char* leftInEnglish = "it was left in English";

// Ids are made with the table "Main", the table every fixture string belongs to.
std::string idOf(const std::string& key) {
    return SourceString::id("Main", key);
}

// Builds a translation that carries only plural forms and sets nothing else.
StringTranslation pluralForms(std::map<std::string, std::string> forms) {
    StringTranslation translation;
    translation.plural = std::move(forms);
    return translation;
}

// Adds a workspace over the two scripted strings and a builder for projects of the fixture's
// bundle id, with optional terms.
class WorkspaceProblemsTest : public testing::WorkspaceTest {
  protected:
    // "File" reads "Open the file now", "Mail" reads "Send email now".
    std::unique_ptr<Workspace> openWith(const std::vector<std::string>& projects = {}) {
        // The strings are scripted before makeApp and open, so the workspace opens with these two.
        engine.scriptedStrings = {testing::sourceString("File", "Open the file now"),
                                  testing::sourceString("Mail", "Send email now")};
        const TranslatableApp app = makeApp();
        // An empty project is written for each listed language before the workspace opens, so it
        // is on disk when the workspace loads.
        for (const std::string& language : projects)
            writeProject(app, language);
        return open(app);
    }

    static TranslationProject projectWith(const std::string& language, Translations translations,
                                          std::map<std::string, std::string> terms = {}) {
        TranslationProject project;
        project.app = bundleID;
        project.language = language;
        project.translations = std::move(translations);
        project.terms = std::move(terms);
        return project;
    }
};

TEST_F(WorkspaceProblemsTest, OnlyTheModelsTranslationsHaveProblemsAndBothWaysOfCheckingAgree) {
    struct Case {
        const char* name;
        std::string id;
        std::optional<StringTranslation> translation;
        std::optional<std::string> expected;
    };
    const std::string chosenWord = "\"file\" is «Datei» everywhere in this app";
    const std::vector<Case> cases{
        {"left in English", idOf("Mail"), testing::translated("Send email now"), leftInEnglish},
        {"the person's translation left in English", idOf("Mail"),
         testing::translated("Send email now", Origin::person), std::nullopt},
        {"a chosen word not used", idOf("File"), testing::translated("Öffne das Dokument jetzt"), chosenWord},
        {"the person contradicts a chosen word", idOf("File"),
         testing::translated("Öffne das Dokument jetzt", Origin::person), std::nullopt},
        {"a sound translation", idOf("File"), testing::translated("Öffne die Datei jetzt"), std::nullopt},
        {"an empty record", idOf("File"), StringTranslation{}, std::nullopt},
        {"no translation", idOf("File"), std::nullopt, std::nullopt},
        {"a translation of no string the app has", idOf("Gone"), testing::translated("Weg"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openWith({"de"});
        // The glossary term "File" and the project term mapping "file" to "Datei" set up the
        // chosen-word case, whose expected text names both.
        workspace->setNotes(AppNotes{
            .notes = "", .glossary = {{.term = "File", .note = std::nullopt, .translate = std::nullopt}}});
        Translations translations;
        if (c.translation)
            translations[c.id] = *c.translation;
        workspace->setProject(projectWith("de", translations, {{"file", "Datei"}}));
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        // The background checks left the result where the string list finds it without checking again.
        const int checksInBackground = engine.checks->started("de");
        // The cache holds an entry only where a check was owed: a non-empty model translation of a
        // string the app still has.
        const bool checked = c.translation && !c.translation->isEmpty() &&
                             c.translation->origin == Origin::model && workspace->source(c.id);
        EXPECT_EQ(workspace->problemCache().contains(c.id), checked);
        EXPECT_EQ(workspace->problem(c.id), c.expected);
        EXPECT_EQ(workspace->problemCount(), c.expected ? 1 : 0);
        // Reading the problem and the count started no check of their own.
        EXPECT_EQ(engine.checks->started("de"), checksInBackground);

        // Checked on demand, without the background's results, the answer is the same.
        workspace->selectLanguage("de");
        workspace->setProject(projectWith("de", translations, {{"file", "Datei"}}));
        EXPECT_EQ(workspace->problem(c.id), c.expected);

        // Checked again (the terms differ), the list is read again for the new project, and for the
        // checks going and coming only where it lists problems.
        for (const WorkspaceFilter filter : {WorkspaceFilter::all, WorkspaceFilter::problems}) {
            workspace->setFilter(filter);
            QSignalSpy whole(workspace.get(), &Workspace::stringListChanged);
            const bool terms = filter == WorkspaceFilter::problems;
            workspace->setProject(
                projectWith("de", translations, terms ? TermMap{{"file", "Datei"}} : TermMap{}));
            ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
            EXPECT_EQ(whole.count(), filter == WorkspaceFilter::problems ? 3 : 1);
        }
    }
}

TEST_F(WorkspaceProblemsTest, ALargeAppIsCheckedInSlicesAndADuplicatedIdKeepsTheFirstStringsCheck) {
    struct Case {
        const char* name;
        int strings;
        // Checked again, asked for twice while the project is copied for the checks a slice at a time.
        bool askedTwice = false;
    };
    const std::vector<Case> cases{
        {"a small app, on one thread", 100},
        {"four slices", 9000},
        {"slices of uneven size", 8003},
        {"asked again while its copy is made: the copy begun serves", 9000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every third string left in English; the first and the last string share an id, and only the
        // first one's English is what the translation repeats.
        std::vector<SourceString> strings{testing::sourceString("Dup", "Aaa, send the email now")};
        Translations translations{{idOf("Dup"), testing::translated("Aaa, send the email now")}};
        // Both rows of the shared id show its problem.
        int expected = 2;
        // With 100 strings, the loop adds k1 to k98, and the two Dup rows make 100 strings and 99
        // translations, since both Dup rows share one id. The 32 multiples of three from 1 to 98,
        // plus the two Dup rows, give an expected count of 34.
        for (int i = 1; i + 1 < c.strings; ++i) {
            const std::string key = "k" + std::to_string(i);
            strings.push_back(testing::sourceString(key, "Send the email now, please " + std::to_string(i)));
            if (i % 3 == 0) {
                translations[idOf(key)] =
                    testing::translated("Send the email now, please " + std::to_string(i));
                ++expected;
            } else {
                translations[idOf(key)] = testing::translated("Post " + std::to_string(i) + " jetzt");
            }
        }
        strings.push_back(testing::sourceString("Dup", "Zzz other text"));
        engine.scriptedStrings = strings;
        // The previous case's home folder is removed, so none of its files are read in this one.
        fs::remove_all(scratch.path() / "home");
        const TranslatableApp app = makeApp();
        // Opened as at a start: the project read with the strings.
        projectWith("de", translations).save(app);
        const auto workspace = open(app);
        ASSERT_EQ(workspace->language(), "de");
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        if (c.askedTwice) {
            const int before = engine.checks->started("de");
            workspace->refreshProblems();
            QCoreApplication::sendPostedEvents();
            // The second ask comes after one round of posted events, while the sliced copy of the
            // project is still being made.
            workspace->refreshProblems();
            // The first slice was copied at the first ask, the second at the turn between: the checks
            // start once the other slices are.
            for (std::size_t slice = 2; slice * SlicedProjectCopy::entriesPerSlice < translations.size();
                 ++slice)
                QCoreApplication::sendPostedEvents();
            // This wait delivers no events, so the checks must start without a further turn of the
            // main loop.
            ASSERT_TRUE(testing::waitWithoutEvents([&] { return engine.checks->started("de") > before; }));
            ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        }
        const int checksInBackground = engine.checks->started("de");
        // There is one cache entry per translation, and the shared Dup id counts once.
        EXPECT_EQ(workspace->problemCache().size(), translations.size());
        // The Dup id's answer is the first string's check, whose English "Aaa, send the email now"
        // the translation repeats; the last string's "Zzz other text" would give no problem.
        EXPECT_EQ(workspace->problem(idOf("Dup")), std::optional<std::string>(leftInEnglish));
        EXPECT_EQ(workspace->problemCount(), expected);
        // Every answer came from the background's checks.
        EXPECT_EQ(engine.checks->started("de"), checksInBackground);
    }
}

TEST_F(WorkspaceProblemsTest, ATranslationIsCheckedAgainOnlyOnceItChanges) {
    struct Case {
        const char* name;
        StringTranslation next;
        std::optional<std::string> expected;
        int expectedChecks;
    };
    const std::vector<Case> cases{
        {"the same translation", testing::translated("Open the file now"), leftInEnglish, 0},
        {"a new text", testing::translated("Öffne die Datei jetzt"), std::nullopt, 1},
        {"the person takes it over", testing::translated("Open the file now", Origin::person), std::nullopt,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openWith({"de"});
        workspace->setProject(projectWith("de", {{idOf("File"), testing::translated("Open the file now")}}));
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        ASSERT_EQ(workspace->problem(idOf("File")), leftInEnglish);
        const int before = engine.checks->started("de");

        // A new translation under the same terms keeps the cache; its stale entry no longer matches.
        workspace->setProject(projectWith("de", {{idOf("File"), c.next}}));
        EXPECT_TRUE(workspace->problemsReady());
        // Three reads start at most one check, so an answer computed on demand is kept for the
        // next read.
        for (int read = 0; read < 3; ++read)
            EXPECT_EQ(workspace->problem(idOf("File")), c.expected);
        // Only a new model text is checked again. The same text reuses its entry, and a person's
        // text is not checked at all.
        EXPECT_EQ(engine.checks->started("de") - before, c.expectedChecks);
    }
}

TEST_F(WorkspaceProblemsTest, ChecksOfALanguageNoLongerChosenAreNeverStored) {
    struct Case {
        const char* name;
        // Moves away from "de" while its checks are held.
        std::function<void(Workspace&)> moveOn;
        std::set<std::string> expectedCached;
        std::vector<std::string> expectedReadyFor;
    };
    const std::vector<Case> cases{
        {"another language chosen", [](Workspace& w) { w.selectLanguage("fr"); }, {idOf("File")}, {"fr"}},
        {"the language changed under the recomputation", [](Workspace& w) { w.setLanguage("fr"); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both folders are removed so that nothing written in the previous case is read in this
        // one.
        fs::remove_all(scratch.path() / "home");
        fs::remove_all(scratch.path() / "settings");
        const auto workspace = openWith();
        const TranslationProject german =
            projectWith("de", {{idOf("File"), testing::translated("Open the file now")},
                               {idOf("Mail"), testing::translated("x")}});
        const TranslationProject french = projectWith("fr", {{idOf("File"), testing::translated("Ouvrir")}});
        german.save(workspace->app());
        french.save(workspace->app());
        std::vector<std::string> readyFor;
        // Records the chosen language each time the problems become ready, to show which
        // language's checks completed them.
        QObject::connect(workspace.get(), &Workspace::problemsReadyChanged, [&] {
            if (workspace->problemsReady())
                readyFor.push_back(workspace->language().value_or(""));
        });

        // The German checks are held, so the language can move on before they finish.
        engine.checks->hold("de");
        workspace->selectLanguage("de");
        ASSERT_TRUE(testing::processUntil([&] { return engine.checks->started("de") > 0; }));
        // After selectLanguage, the only cached entry expected is the French check of "File",
        // ready for "fr". After setLanguage, neither a cached entry nor a ready notice is
        // expected.
        c.moveOn(*workspace);
        if (!c.expectedReadyFor.empty()) {
            ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        }
        // The German checks finish after the French ones were stored, and get every chance to be stored.
        engine.checks->release("de");
        // The condition never holds, so events keep being processed for the whole time given,
        // letting any late German result arrive.
        testing::processUntil([] { return false; }, 300);

        std::set<std::string> cached;
        for (const auto& [id, check] : workspace->problemCache()) {
            cached.insert(id);
            const auto frenchTranslation = french.translations.find(id);
            // Each cached entry must carry the hash of the French translation of its id. An entry
            // for "Mail", which has a German translation but no French one, would fail here.
            EXPECT_TRUE(frenchTranslation != french.translations.end() &&
                        check.translation == std::hash<StringTranslation>{}(frenchTranslation->second))
                << id;
        }
        EXPECT_EQ(cached, c.expectedCached);
        EXPECT_EQ(readyFor, c.expectedReadyFor);
        EXPECT_EQ(workspace->problemsReady(), !c.expectedReadyFor.empty());
    }
}

TEST_F(WorkspaceProblemsTest, TheMatchedPhraseIsTheOneTheProblemIsAbout) {
    struct Case {
        const char* name;
        std::string language;
        std::string key;
        StringTranslation translation;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"a wording to avoid", "ro", "Mail", testing::translated("Trimite email acum"), "email"},
        {"in a plural form", "ro", "Mail",
         pluralForms({{"one", "Trimite mesajul"}, {"other", "Trimite Email"}}), "Email"},
        {"inside code", "ro", "Mail", testing::translated("Trimite `email` acum"), std::nullopt},
        {"written by the person", "ro", "Mail", testing::translated("Trimite email acum", Origin::person),
         std::nullopt},
        {"a problem no wording explains", "ro", "File", testing::translated("Open the file now"),
         std::nullopt},
        {"a language without notes", "ja", "Mail", testing::translated("email を送信"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openWith();
        workspace->selectLanguage(c.language);
        workspace->setProject(projectWith(c.language, {{idOf(c.key), c.translation}}));
        // The expected value is the phrase as written in the translation, "Email" in the plural
        // case. A code span, a person's text, a problem no wording explains and a language without
        // notes give none.
        EXPECT_EQ(workspace->problemMatch(idOf(c.key)), c.expected);
    }
}

TEST_F(WorkspaceProblemsTest, FailuresReadAsTheEnglishOrTheIdWithTheReasonFiveAtMost) {
    struct Case {
        const char* name;
        Workspace::FailureMap failures;
        std::string expected;
    };
    Workspace::FailureMap seven;
    // Keys "a" to "g" make seven failures for strings the app lacks, so each one is shown by its
    // id.
    for (char key = 'a'; key < 'h'; ++key)
        seven[idOf(std::string(1, key))] = "no answer";
    const std::string unknown = idOf("a") + ": no answer";
    // Lines follow the map's order, so "File" comes before "Mail" whatever the order written; of
    // the seven failures, only the first five ("a" to "e") appear.
    const std::vector<Case> cases{
        {"a known string", {{idOf("File"), "timed out"}}, "Open the file now: timed out"},
        {"a string the app no longer has", {{idOf("Gone"), "timed out"}}, idOf("Gone") + ": timed out"},
        {"in the map's order",
         {{idOf("Mail"), "one"}, {idOf("File"), "two"}},
         "Open the file now: two\nSend email now: one"},
        {"seven failures", seven,
         unknown + "\n" + idOf("b") + ": no answer\n" + idOf("c") + ": no answer\n" + idOf("d") +
             ": no answer\n" + idOf("e") + ": no answer"},
        {"none", {}, ""},
    };
    const auto workspace = openWith();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(workspace->failureText(c.failures), c.expected);
    }
}

TEST_F(WorkspaceProblemsTest, LiveOnlyWhileTheRunningAppShowsExactlyTheChosenLanguage) {
    constexpr std::int32_t runningPid = 500;
    struct Case {
        const char* name;
        std::optional<std::string> chosen;
        bool published;
        std::optional<std::string> shown;
        // How many copies run, given the process ids runningPid, runningPid + 1, ...
        int copies;
        // The process that published the state; 0 names none.
        std::int32_t publisher;
        bool expected;
    };
    // Live needs a running copy and a chosen language equal to the shown one, where a region such
    // as "pt-BR" differs from "pt". The publisher must be 0 or the id of a running copy, so
    // runningPid + 7 fails with one copy and runningPid + 1 passes with two.
    const std::vector<Case> cases{
        {"shows the chosen language", "de", true, "de", 1, runningPid, true},
        {"a state that names no process", "de", true, "de", 1, 0, true},
        {"shows another language", "de", true, "fr", 1, runningPid, false},
        {"shows a region of it", "pt", true, "pt-BR", 1, runningPid, false},
        {"reports no language", "de", true, std::nullopt, 1, runningPid, false},
        {"published nothing", "de", false, std::nullopt, 1, runningPid, false},
        {"no language chosen", std::nullopt, true, "de", 1, runningPid, false},
        {"the app has quit", "de", true, "de", 0, runningPid, false},
        {"left behind by a copy that quit", "de", true, "de", 1, runningPid + 7, false},
        {"the second of two running copies shows it", "de", true, "de", 2, runningPid + 1, true},
        {"left behind by a third copy that quit", "de", true, "de", 2, runningPid + 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openWith();
        // That many entries of the same bundle URL stand for that many running copies.
        platform.running = std::vector<std::filesystem::path>(static_cast<std::size_t>(c.copies),
                                                              workspace->app().bundleURL);
        workspace->selectLanguage(c.chosen);
        std::optional<AppState> state;
        if (c.published) {
            state.emplace();
            state->language = c.shown;
            state->pid = c.publisher;
        }
        // An empty optional stands for an app that published nothing.
        workspace->setAppState(state);
        EXPECT_EQ(workspace->isLive(), c.expected);
    }
}

// The pill follows the app's quit and start without a new state: the state file of a quit app stays.
TEST_F(WorkspaceProblemsTest, LiveEndsWhenTheAppQuitsAndComesBackWhenItRunsAgain) {
    const auto workspace = openWith();
    platform.running = {workspace->app().bundleURL};
    workspace->selectLanguage("de");
    AppState state;
    state.language = "de";
    workspace->setAppState(state);
    ASSERT_TRUE(workspace->isLive());
    int notices = 0;
    QObject::connect(workspace.get(), &Workspace::appStateChanged, [&] { ++notices; });

    // With the app gone from the running list, one launch-or-quit notice ends live and sends one
    // appStateChanged, though the state itself is not changed.
    platform.running.clear();
    processes.launchOrQuit();
    testing::processPendingEvents();
    EXPECT_FALSE(workspace->isLive());
    EXPECT_EQ(notices, 1);

    // Another app starting or quitting changes nothing.
    processes.launchOrQuit();
    testing::processPendingEvents();
    EXPECT_EQ(notices, 1);

    platform.running = {workspace->app().bundleURL};
    processes.launchOrQuit();
    testing::processPendingEvents();
    EXPECT_TRUE(workspace->isLive());
    EXPECT_EQ(notices, 2);
    // A workspace that takes the app over keeps the pill on while it loads.
    testing::HeldFileWork fileWork{.held = {}, .holding = true};
    const auto heir = open(workspace->app(), fileWork);
    heir->takeOver(*workspace, nullptr);
    EXPECT_TRUE(heir->isLive());

    // Of two copies, the one that published last quits: its state says nothing of the other.
    platform.running = {workspace->app().bundleURL, workspace->app().bundleURL};
    // The state now names the second copy, firstProcessID + 1, as its publisher.
    state.pid = platform.firstProcessID + 1;
    workspace->setAppState(state);
    ASSERT_TRUE(workspace->isLive());
    // Dropping one of the two URLs leaves only the first process id running, so the second copy's
    // state no longer counts.
    platform.running = {workspace->app().bundleURL};
    processes.launchOrQuit();
    testing::processPendingEvents();
    EXPECT_FALSE(workspace->isLive());
}

// Each running copy shows its own language, and the state file holds the last writer's: the pill follows
// what every copy shows, asking those it does not know for their states, also once the writer quits.
TEST_F(WorkspaceProblemsTest, LiveFollowsEveryRunningCopy) {
    using Shown = std::pair<std::int32_t, std::string>;
    struct Case {
        const char* name;
        std::string chosen;
        int copies;
        // States read before the last copy (the writer) published, and the writer's own.
        std::vector<Shown> earlier;
        Shown writer;
        // The states that come in after the writer quit.
        std::vector<Shown> answers;
        // One per copy asked: the copies unknown at the first state, then those still unknown once
        // another's answer was read.
        int asks;
        bool live;
        bool writerQuits = true;
    };
    const std::int32_t first = platform.firstProcessID;
    // Live holds when any running copy is known to show the chosen language. A running copy whose
    // state never came in, or copies known to show other languages, leave it off.
    const std::vector<Case> cases{
        {"the other copy's state was read before", "fr", 2, {{first, "fr"}}, {first + 1, "fr"}, {}, 1, true},
        {"the copy that published last runs on", "de", 2, {}, {first + 1, "fr"}, {{first, "de"}}, 1, true, false},
        {"the other copy is asked for its state", "fr", 2, {}, {first + 1, "fr"}, {{first, "fr"}}, 1, true},
        {"a copy that never answers", "fr", 2, {}, {first + 1, "fr"}, {}, 1, false},
        {"copies in German and English stay",
         "fr",
         3,
         {{first, "de"}},
         {first + 2, "fr"},
         {{first + 1, "en"}},
         3,
         false},
        {"a copy in the chosen German stays",
         "de",
         3,
         {{first, "de"}},
         {first + 2, "fr"},
         {{first + 1, "en"}},
         3,
         true},
        {"of two copies asked together, the one answered over is asked again",
         "de",
         3,
         {},
         {first + 2, "fr"},
         {{first + 1, "en"}, {first, "de"}},
         3,
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openWith();
        platform.running = std::vector<std::filesystem::path>(static_cast<std::size_t>(c.copies),
                                                              workspace->app().bundleURL);
        workspace->selectLanguage(c.chosen);
        // Each publish stands for a state read from the file, carrying the process that wrote it.
        auto publish = [&](const Shown& shown) {
            AppState state;
            state.pid = shown.first;
            state.language = shown.second;
            workspace->setAppState(state);
        };
        const int asked = engine.stateRequests;
        for (const Shown& shown : c.earlier)
            publish(shown);
        publish(c.writer);
        // The writer, the last copy, quits.
        if (c.writerQuits)
            platform.running.pop_back();
        // The quit notice makes the workspace ask the running copies whose states it does not
        // know.
        processes.launchOrQuit();
        testing::processPendingEvents();
        for (const Shown& shown : c.answers)
            publish(shown);
        // Copies that do not answer are not asked again and again.
        processes.launchOrQuit();
        testing::processPendingEvents();
        EXPECT_EQ(engine.stateRequests - asked, c.asks);
        EXPECT_EQ(workspace->isLive(), c.live);
    }
}

// Rows that change while the problems are checked, from a copy made before them, are counted as they
// stand when the checks come in; the other rows are counted from the checks, with no pass over them all.
TEST_F(WorkspaceProblemsTest, TheProblemCountTakesTheRowsChangedWhileTheChecksRan) {
    const auto byModel = [](std::string text) { return testing::translated(std::move(text)); };
    using Change = std::function<void(Workspace&)>;
    // Applies one model translation of the key as a batch for "de", as a run's result would
    // arrive.
    const auto batch = [](const std::string& key, StringTranslation translation) -> Change {
        return [=](Workspace& w) { w.applyBatch({{idOf(key), translation}}, Workspace::Progress{}, "de"); };
    };
    struct Case {
        const char* name;
        std::vector<Change> changes;
        int expected;
    };
    // File starts left in English, Mail fine.
    const std::vector<Case> cases{
        {"nothing changed", {}, 1},
        {"a problem translated anew", {batch("File", byModel("Datei jetzt öffnen"))}, 0},
        {"a translation left in English", {batch("Mail", byModel("Send email now"))}, 2},
        {"a problem typed over by the person", {[](Workspace& w) { w.setText("Meins", idOf("File")); }}, 0},
        {"a problem cleared", {[](Workspace& w) { w.setText("", idOf("File")); }}, 0},
        {"a row changed twice",
         {batch("File", byModel("Datei jetzt öffnen")), batch("File", byModel("Open the file now"))},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openWith();
        // "File" repeats its English and "Mail" reads "x", so there is one problem to begin with.
        projectWith("de", {{idOf("File"), byModel("Open the file now")}, {idOf("Mail"), byModel("x")}})
            .save(workspace->app());
        ASSERT_TRUE(testing::processUntil([&] { return workspace->strings().size() == 2; }));
        workspace->selectLanguage("de");
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));
        ASSERT_EQ(workspace->problemCount(), 1);

        // The checks are held, so the changes below land after the copy they check was made.
        engine.checks->hold("de");
        const int started = engine.checks->started("de");
        workspace->refreshProblems();
        ASSERT_TRUE(testing::processUntil([&] { return engine.checks->started("de") > started; }));
        for (const Change& change : c.changes)
            change(*workspace);
        // Counted while the checks run, so that their end finds the other counts made.
        EXPECT_EQ(workspace->translatableCount(), 2);
        engine.checks->release("de");
        ASSERT_TRUE(testing::processUntil([&] { return workspace->problemsReady(); }));

        EXPECT_EQ(workspace->problemCount(), c.expected);
        // The filtered count agrees with problemCount. For example, a row turned back to its
        // English while the checks ran counts once, giving 1.
        EXPECT_EQ(workspace->count(Workspace::Filter::problems), c.expected);
    }
}

} // namespace
} // namespace orvel
