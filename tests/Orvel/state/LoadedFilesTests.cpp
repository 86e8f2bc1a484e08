/*
 * Checks that LoadedFiles reads strings again, decodes a project again or drops a remembered count
 * only when what each was made from changed, and otherwise hands back the earlier result.
 * CountingEngine stands in for the engine: it counts loadStrings calls and can block them, so a
 * test can place a second caller in the middle of a read. The fixture builds an app with two empty
 * catalogs in a scratch folder, with the home redirected there, and saves translation projects
 * into it. Most tests are tables: each case asks once, changes something, asks again, then
 * compares read counts and whether the two results are equal.
 */
#include "Orvel/state/LoadedFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Orvel/state/BackgroundUpdates.h"
#include "Orvel/state/InertEngine.h"
#include "core/OrvelPaths.h"
#include "tests/support/ScratchFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Serves one string per read, counts the reads, and can hold them until the test lets them go.
class CountingEngine : public InertEngine {
  public:
    // Counting happens before the wait, so a test polling `reads` knows a read has begun while it
    // is still held.
    std::vector<SourceString> loadStrings(const TranslatableApp&, const SeenLists&) const override {
        ++reads;
        std::unique_lock lock(m_mutex);
        // The predicate form rechecks `held` under the mutex, so a spurious wakeup cannot let a
        // held read through.
        m_released.wait(lock, [&] { return !held; });
        SourceString string;
        string.table = "Main";
        string.key = "Open";
        string.text = english;
        return {string};
    }
    void release() {
        {
            // `held` is cleared under the same mutex the reader waits on, so the reader cannot
            // miss the change between its check and its wait.
            std::lock_guard lock(m_mutex);
            held = false;
        }
        m_released.notify_all();
    }

    // Atomic because the reader thread increments it while the test thread polls it; mutable
    // because loadStrings is const.
    mutable std::atomic<int> reads = 0;
    // The text each read returns; changing it makes the next read differ from the last.
    std::string english = "Open";
    // Set only before any reader starts, and cleared only inside release under the mutex.
    bool held = false;

  private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_released;
};

// The table rows below reach into the fixture: its members are public.
class LoadedFilesTest : public ::testing::Test {
  public:
    LoadedFilesTest() {
        // Projects saved by the tests land under the scratch folder; the destructor removes the
        // override.
        OrvelPaths::setHomeOverride(scratch.path() / "home");
        const fs::path catalogs = scratch.path() / "Notes.app" / "Contents" / "Resources" / "Orvel";
        fs::create_directories(catalogs);
        app.bundleURL = scratch.path() / "Notes.app";
        app.bundleIdentifier = "com.example.Notes";
        app.version = "1.0";
        // The table cases index these two catalogs as 0 and 1.
        for (const char* name : {"Main.xcstrings", "Menu.xcstrings"}) {
            app.catalogURLs.push_back(catalogs / name);
            testing::writeBytes(app.catalogURLs.back(), R"({"sourceLanguage":"en","strings":{}})");
        }
    }
    ~LoadedFilesTest() override { OrvelPaths::setHomeOverride(std::nullopt); }

    void writeProject(const std::string& language, const std::string& translated) {
        TranslationProject project;
        project.app = app.bundleIdentifier;
        project.language = language;
        StringTranslation translation;
        translation.text = translated;
        translation.source = "Open";
        // Keyed by SourceString::id so the tests can look the entry up by table and key.
        project.translations.emplace(SourceString::id("Main", "Open"), translation);
        project.save(app);
    }

    // Rewrites a file in place with other bytes, as an editor or an app update would.
    static void rewrite(const fs::path& file, const std::string& bytes) { testing::writeBytes(file, bytes); }
    // Puts a new file in place of the old one, as an atomic save does.
    static void replace(const fs::path& file) {
        // The new file holds the same bytes, yet the cases that use this expect a fresh read or
        // decode.
        const std::string bytes = testing::readBytes(file);
        fs::remove(file);
        testing::writeBytes(file, bytes);
    }

    testing::ScratchFolder scratch;
    TranslatableApp app;
    CountingEngine engine;
    // Shared by tests that need no clean start; the table tests build a `fresh` LoadedFiles per
    // case instead.
    LoadedFiles files;
};

TEST_F(LoadedFilesTest, StringsAreReadAgainOnlyWhenWhatTheyComeFromChanged) {
    struct Case {
        const char* name;
        // What happens between the first ask, whose strings are still held, and the second.
        std::function<void(LoadedFilesTest&, TranslatableApp&, EngineFacade::SeenLists&, LoadedFiles::Reuse&)>
            between;
        bool expectReadAgain;
    };
    using Seen = EngineFacade::SeenLists;
    using Reuse = LoadedFiles::Reuse;
    // Each lambda changes only the input its case is about: the app copy, the seen lists or the
    // reuse mode.
    const std::vector<Case> cases{
        {"nothing", [](auto&, auto&, auto&, auto&) {}, false},
        {"a catalog rewritten",
         [](auto&, TranslatableApp& a, Seen&, Reuse&) {
             rewrite(a.catalogURLs[1], R"({"sourceLanguage":"en","strings":{"New":{}}})");
         },
         true},
        {"a catalog replaced by a copy of itself",
         [](auto&, TranslatableApp& a, Seen&, Reuse&) { replace(a.catalogURLs[0]); }, true},
        {"a catalog removed", [](auto&, TranslatableApp& a, Seen&, Reuse&) { fs::remove(a.catalogURLs[0]); },
         true},
        {"a catalog added",
         [](auto&, TranslatableApp& a, Seen&, Reuse&) {
             a.catalogURLs.push_back(a.catalogURLs[0].parent_path() / "Extra.xcstrings");
             testing::writeBytes(a.catalogURLs.back(), "{}");
         },
         true},
        {"another version of the app", [](auto&, TranslatableApp& a, Seen&, Reuse&) { a.version = "1.1"; },
         true},
        {"other seen lists",
         [](auto&, TranslatableApp&, Seen& seen, Reuse&) {
             seen = {{"Main", "Close"}};
         },
         true},
        {"a read that must not reuse",
         [](auto&, TranslatableApp&, Seen&, Reuse& reuse) { reuse = Reuse::never; }, true},
        {"an app without catalogs", [](auto&, TranslatableApp& a, Seen&, Reuse&) { a.catalogURLs.clear(); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new LoadedFiles per case, so no case is served from another case's reads.
        LoadedFiles fresh;
        // A copy, so cases that add or clear catalogs leave the fixture's two-catalog app intact
        // for the resets below.
        TranslatableApp asked = app;
        // Undoes an earlier case's rewrite or removal of a catalog.
        for (const fs::path& catalog : app.catalogURLs)
            testing::writeBytes(catalog, R"({"sourceLanguage":"en","strings":{}})");
        // Removes the file that "a catalog added" created; fs::remove on a missing path just
        // returns false.
        fs::remove(app.catalogURLs[0].parent_path() / "Extra.xcstrings");
        Seen seen;
        Reuse reuse = Reuse::whileUnchanged;
        engine.reads = 0;
        // `first` stays held across `between`, since strings nobody holds are read again anyway.
        const LoadedFiles::Strings first = fresh.strings(asked, seen, engine);
        c.between(*this, asked, seen, reuse);
        const LoadedFiles::Strings second = fresh.strings(asked, seen, engine, reuse);
        // Unchanged inputs mean the second call reuses the first read, so exactly one read; a
        // change means two.
        EXPECT_EQ(engine.reads, c.expectReadAgain ? 2 : 1);
        EXPECT_EQ(first == second, !c.expectReadAgain);
        // What was read last serves the next caller that may reuse.
        if (!asked.catalogURLs.empty()) {
            // A third caller with the default reuse gets the newest read without reading again;
            // the case without catalogs skips this check.
            EXPECT_EQ(fresh.strings(asked, seen, engine), second);
            EXPECT_EQ(engine.reads, c.expectReadAgain ? 2 : 1);
        }
    }
}

TEST_F(LoadedFilesTest, StringsNobodyHoldsAnyMoreAreReadAgain) {
    // Each result is dropped at once, so the second call finds nothing held and reads again: two
    // reads.
    files.strings(app, {}, engine);
    files.strings(app, {}, engine);
    EXPECT_EQ(engine.reads, 2);
}

TEST_F(LoadedFilesTest, ACallerAskingDuringAReadTakesWhatThatReadGives) {
    // Set before the reader starts, so its read blocks inside loadStrings.
    engine.held = true;
    LoadedFiles::Strings first;
    std::thread reader([&] { first = files.strings(app, {}, engine); });
    // Spins until the reader is inside its read, so the waiter below asks during it.
    while (engine.reads == 0)
        std::this_thread::yield();
    LoadedFiles::Strings second;
    std::thread waiter([&] { second = files.strings(app, {}, engine); });
    // The second caller would read beside the first were it not waiting: give it the chance.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Released only after the waiter has had time to ask.
    engine.release();
    reader.join();
    waiter.join();
    // A single read shows the waiter took the reader's result rather than reading itself.
    EXPECT_EQ(engine.reads, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
}

TEST_F(LoadedFilesTest, AProjectIsDecodedAgainOnlyWhenItsFileChanged) {
    struct Case {
        const char* name;
        std::function<void(LoadedFilesTest&)> between;
        bool expectNew;
        std::optional<std::string> expectText;
    };
    const std::vector<Case> cases{
        {"nothing", [](LoadedFilesTest&) {}, false, "Öffnen"},
        {"saved again with another translation",
         [](LoadedFilesTest& t) { t.writeProject("de", "Aufmachen"); }, true, "Aufmachen"},
        {"replaced by a copy of itself",
         [](LoadedFilesTest& t) { replace(TranslationProject::fileURL(t.app, "de")); }, true, "Öffnen"},
        {"removed", [](LoadedFilesTest& t) { fs::remove(TranslationProject::fileURL(t.app, "de")); }, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadedFiles fresh;
        // Each case starts from a freshly saved "Öffnen", undoing the previous case's save or
        // removal.
        writeProject("de", "Öffnen");
        const LoadedFiles::Project first = fresh.project(app, "de");
        c.between(*this);
        const LoadedFiles::Project second = fresh.project(app, "de");
        // A result that differs means the project was decoded again.
        EXPECT_EQ(first != second, c.expectNew);
        const auto found = second->translations.find(SourceString::id("Main", "Open"));
        // In the removed case `second` is still dereferenced, and the expectation is a project
        // without the entry.
        EXPECT_EQ(found == second->translations.end() ? std::nullopt : found->second.text, c.expectText);
    }
}

TEST_F(LoadedFilesTest, AProjectReadWholeServesAComparisonButNeverTheOtherWayRound) {
    using Kept = TranslationProject::Kept;
    writeProject("de", "Öffnen");
    // The compared project is decoded first and held, so the whole request below cannot reuse it
    // and must decode anew.
    LoadedFiles::Project compared = files.project(app, "de", Kept::compared);
    const LoadedFiles::Project whole = files.project(app, "de");
    EXPECT_NE(whole, compared);
    EXPECT_EQ(whole->translations.at(SourceString::id("Main", "Open")).text, "Öffnen");
    // Once nothing holds the compared one, a request for a comparison is served by the whole
    // project.
    compared.reset();
    EXPECT_EQ(files.project(app, "de", Kept::compared), whole);
}

TEST_F(LoadedFilesTest, ACountStandsWhileTheProjectAndTheStringsItWasMadeFromStand) {
    struct Case {
        const char* name;
        // Whether the count depended on the strings.
        bool withStrings;
        std::function<void(LoadedFilesTest&, TranslatableApp&, LoadedFiles::Strings&)> between;
        bool expectKept;
    };
    const std::vector<Case> cases{
        {"nothing", true, [](auto&, auto&, auto&) {}, true},
        {"the project saved again", true,
         [](LoadedFilesTest& t, auto&, auto&) { t.writeProject("de", "Auf"); }, false},
        {"a catalog rewritten", true,
         [](auto&, TranslatableApp& a, auto&) { rewrite(a.catalogURLs[0], R"({"strings":{}})"); }, false},
        {"a catalog rewritten, for a count without strings", false,
         [](auto&, TranslatableApp& a, auto&) { rewrite(a.catalogURLs[0], R"({"strings":{}})"); }, true},
        {"another version", true, [](auto&, TranslatableApp& a, auto&) { a.version = "2.0"; }, false},
        {"the app gone from the list", true, [](LoadedFilesTest& t, auto&, auto&) { t.files.keepOnly({}); },
         false},
        {"another app gone from the list", true,
         [](LoadedFilesTest& t, TranslatableApp& a, auto&) { t.files.keepOnly({a}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties what the previous case left remembered.
        files.keepOnly({});
        TranslatableApp asked = app;
        writeProject("de", "Öffnen");
        for (const fs::path& catalog : app.catalogURLs)
            testing::writeBytes(catalog, R"({"sourceLanguage":"en","strings":{}})");
        // A null strings value marks a count that did not depend on the strings, so catalog
        // changes leave it standing.
        LoadedFiles::Strings strings = c.withStrings ? files.strings(asked, {}, engine) : nullptr;
        const LoadedFiles::Project project = files.project(asked, "de");
        // The count 7 is tied to this project and these strings; `between` then changes one of its
        // inputs or the app list.
        files.rememberCount(asked, "de", {}, project, strings, 7);
        c.between(*this, asked, strings);
        // Asking for the count reads nothing; it only checks whether the remembered 7 still
        // stands.
        const std::optional<LoadedFiles::Count> kept = files.count(asked, "de", {});
        EXPECT_EQ(kept.has_value(), c.expectKept);
        if (kept) {
            EXPECT_EQ(*kept, 7);
        }
    }
}

TEST_F(LoadedFilesTest, ACountOfValuesNoLongerOnDiskIsNotRemembered) {
    writeProject("de", "Öffnen");
    // `old` is decoded before the second save, so it no longer matches the file.
    const LoadedFiles::Project old = files.project(app, "de");
    writeProject("de", "Auf");
    // Read again by somebody else before the count of the old one comes in.
    const LoadedFiles::Project current = files.project(app, "de");
    // A count made from `old` arrives after `current` was decoded, so it is not remembered.
    files.rememberCount(app, "de", {}, old, nullptr, 3);
    EXPECT_FALSE(files.count(app, "de", {}).has_value());
    // A count made from the project matching the file is remembered.
    files.rememberCount(app, "de", {}, current, nullptr, 4);
    EXPECT_EQ(files.count(app, "de", {}), LoadedFiles::Count(4));
}

TEST_F(LoadedFilesTest, TheMeasureReadsOnlyWhatNobodyReadSinceItLastChanged) {
    struct Step {
        const char* name;
        // What happens before the measure; `shown` stands for the strings an open workspace holds.
        std::function<void(LoadedFilesTest&, LoadedFiles::Strings& shown)> before;
        int expectReads;
        int expectCount;
    };
    const std::vector<Step> steps{
        {"the first measure, with the strings an open workspace read", [](auto&, auto&) {}, 0, 1},
        {"nothing changed", [](auto&, auto&) {}, 0, 1},
        {"the project now translates the string",
         [](LoadedFilesTest& t, auto&) { t.writeProject("de", "Öffnen"); }, 0, 0},
        {"the app's English changed and the workspace read it again",
         [](LoadedFilesTest& t, LoadedFiles::Strings& shown) {
             t.engine.english = "Open…";
             rewrite(t.app.catalogURLs[0], R"({"sourceLanguage":"en","strings":{"x":{}}})");
             // Reuse::never forces a read with the new English; the measure then reuses it, so no
             // read and still one string to translate.
             shown = t.files.strings(t.app, {}, t.engine, LoadedFiles::Reuse::never);
         },
         0, 1},
        {"the workspace closed, then a catalog changed",
         [](LoadedFilesTest& t, LoadedFiles::Strings& shown) {
             // Nobody holds the strings any more, and a catalog changes, so the next measure must
             // read once.
             shown.reset();
             rewrite(t.app.catalogURLs[1], R"({"sourceLanguage":"en","strings":{"y":{}}})");
         },
         1, 1},
        {"nothing changed since", [](auto&, auto&) {}, 0, 1},
    };
    // A project that recorded the English but translated nothing yet: the one string is to translate.
    TranslationProject project;
    project.app = app.bundleIdentifier;
    project.language = "de";
    // An empty recorded English: the project knows the app's strings and translates none, so the
    // count is 1.
    project.sourceText = std::map<std::string, std::string>{};
    project.save(app);
    // Held across all the steps as the open workspace's strings; the first measure reuses them and
    // reads nothing.
    LoadedFiles::Strings shown = files.strings(app, {}, engine);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.before(*this, shown);
        // Reset before each measure, so `expectReads` counts only that measure's reads.
        engine.reads = 0;
        const std::vector<BackgroundUpdates::Item> items = BackgroundUpdates::measure({app}, engine, files);
        EXPECT_EQ(engine.reads, step.expectReads);
        // One item for the one app passed to measure.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().count, step.expectCount);
    }
}

} // namespace
} // namespace orvel
