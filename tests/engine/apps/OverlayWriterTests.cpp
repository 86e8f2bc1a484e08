/*
 * Tests OverlayWriter, which turns a TranslationProject's translations into per-table .strings and
 * .stringsdict files plus a language.json record in an app's language folder, and reads such a
 * folder back into a project. Each test fills project.translations from the OverlayTest fixture
 * through idOf with textTranslation or pluralTranslation, calls publish, write or the Staged pair,
 * then checks the files left on disk. RecordingFileCalls captures the file calls made while it
 * lives, and when given a call name that call fails with the message the test expects. The cases
 * cover call order, partial republishing, recovery from failure, fallbacks for plural entries,
 * unsafe names and reading an overlay back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/LanguageInfo.h"
#include "core/OrvelProtocol.h"
#include "core/StringsFiles.h"
#include "engine/apps/OverlayWriter.h"
#include "engine/apps/UnsafeNameError.h"
#include "tests/engine/apps/OverlayFixture.h"
#include "tests/support/RecordingFileCalls.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::idOf;
using testing::pluralTranslation;
using testing::readBytes;
using testing::textTranslation;

// Lists only the names directly inside folder, without recursing, so a folder's contents compare
// as a set whatever order the listing gives; a missing folder makes directory_iterator throw.
std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Adds a helper that resets the overlay to what an earlier publish would have left.
class OverlayWriterTest : public testing::OverlayTest {
  protected:
    // An overlay published before: its record, and a table that has no entries any more.
    void publishedBefore() {
        // Wipes what the previous loop case left, so every case starts from exactly these two
        // files.
        fs::remove_all(overlay());
        // This exact text is what failure tests later expect to find unchanged.
        scratch.write(overlay() / "language.json", "previous record");
        // Old is a table that no translation names, so every publish that follows must remove its
        // files.
        scratch.write(overlay() / "Old.strings", "\"Quit\" = \"Ende\";\n");
    }
};

TEST_F(OverlayWriterTest, EveryTableIsOnDiskBeforeTheRecordThatNamesIt) {
    struct Case {
        const char* name;
        bool translated;
        std::vector<std::string> expected;
    };
    // The record's calls close every expected list: its file is written, flushed and closed,
    // renamed over language.json, and the folder flushed, all after the tables are settled.
    const std::vector<std::string> record{"create language.json", "write language.json",
                                          "sync language.json",   "close language.json",
                                          "rename language.json", "sync folder"};
    // With translations, all three tables are created and written first, then each is flushed and
    // closed, the unused kind of each table removed (Alerts has no plural entry, so
    // Alerts.stringsdict goes), each renamed into place, Old's files removed and the folder
    // flushed before the record begins.
    const std::vector<Case> cases{
        {"tables written and one removed",
         true,
         {"create Alerts.strings", "write Alerts.strings", "create Main.stringsdict",
          "write Main.stringsdict", "create Main.strings", "write Main.strings", "sync Alerts.strings",
          "close Alerts.strings", "sync Main.strings", "close Main.strings", "sync Main.stringsdict",
          "close Main.stringsdict", "remove Alerts.stringsdict", "rename Alerts.strings",
          "rename Main.stringsdict", "rename Main.strings", "remove Old.stringsdict", "remove Old.strings",
          "sync folder"}},
        {"no translations left", false, {"remove Old.stringsdict", "remove Old.strings", "sync folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        publishedBefore();
        // Clears the entries so one case's translations never reach the next.
        project.translations.clear();
        if (c.translated) {
            project.translations[idOf("Alerts", "Quit")] = textTranslation("Quit", "Beenden");
            project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
            project.translations[idOf("Main", "files")] =
                pluralTranslation("%lld files", {{"other", "%lld Dateien"}});
        }
        // Built after publishedBefore, so only this publish's calls are recorded.
        testing::RecordingFileCalls recorder;
        OverlayWriter::publish(project, strings, app, "Orvel");
        std::vector<std::string> expected = c.expected;
        expected.insert(expected.end(), record.begin(), record.end());
        // Compares the whole sequence, so any reordering of flush, rename or removal fails the
        // case.
        EXPECT_EQ(recorder.callsWithFlushesByName(), expected);
    }
}

// A publish that follows one of this process writes the tables whose translations changed and every one
// another program changed, took away or added since, and leaves the overlay as a whole publish would.
TEST_F(OverlayWriterTest, APublishAfterTheLastWritesOnlyTheTablesThatChangedOrThatOthersChanged) {
    // change edits the project and changedTables names the tables reported as changed; others acts
    // on the overlay as another program would; written is the set of table files the second commit
    // must create.
    struct Case {
        const char* name;
        std::function<void(TranslationProject&)> change;
        std::set<std::string> changedTables;
        std::function<void()> others;
        std::set<std::string> written;
    };
    const std::vector<Case> cases{
        {"a translation of one table changed",
         [](TranslationProject& p) { p.translations[idOf("Main", "Open")] = textTranslation("Open", "Auf"); },
         {"Main"},
         [] {},
         {"Main.strings", "Main.stringsdict"}},
        {"nothing changed", [](TranslationProject&) {}, {}, [] {}, {}},
        {"another program rewrote a table that did not change",
         [](TranslationProject& p) { p.translations[idOf("Main", "Open")] = textTranslation("Open", "Auf"); },
         {"Main"},
         [&] { scratch.write(overlay() / "Alerts.strings", "\"Quit\" = \"Raus hier\";\n"); },
         {"Alerts.strings", "Main.strings", "Main.stringsdict"}},
        {"another program took a table file away",
         [](TranslationProject&) {},
         {},
         [&] { fs::remove(overlay() / "Alerts.strings"); },
         {"Alerts.strings"}},
        {"another program added a table file",
         [](TranslationProject&) {},
         {},
         [&] { scratch.write(overlay() / "Extra.strings", "\"Quit\" = \"Ende\";\n"); },
         {}},
        {"a table left without translations",
         [](TranslationProject& p) { p.translations.erase(idOf("Alerts", "Quit")); },
         {"Alerts"},
         [] {},
         {}},
    };
    // Built once and shared by both Staged objects of every case.
    const OverlaySources sources(strings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(overlay());
        project.translations.clear();
        project.translations[idOf("Alerts", "Quit")] = textTranslation("Quit", "Beenden");
        project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
        project.translations[idOf("Main", "files")] =
            pluralTranslation("%lld files", {{"other", "%lld Dateien"}});
        // The first commit is the baseline; its files() list is what the second Staged gets as
        // this process's last write.
        OverlayWriter::Staged first(project, sources, app, "Orvel");
        first.commit();

        c.change(project);
        // Runs after the first commit, so what it does to the overlay is unknown to the file list
        // first recorded.
        c.others();
        testing::RecordingFileCalls recorder;
        // Per the cases, next rewrites changed tables and any table whose file no longer matches
        // first's list: when Alerts.strings was rewritten by another program, it is written again
        // beside both Main files although only Main changed.
        OverlayWriter::Staged next(project, sources, app, "Orvel", first.files(), c.changedTables);
        next.commit();
        std::set<std::string> written;
        // Only table files count: language.json is created on every commit, and substr(7) drops
        // the "create " prefix.
        for (const std::string& call : recorder.calls())
            if (call.starts_with("create ") && call != "create language.json")
                written.insert(call.substr(7));
        EXPECT_EQ(written, c.written);
        // The partial commit must still leave the overlay in the state isPublished accepts for
        // this project.
        EXPECT_TRUE(OverlayWriter::isPublished(project, strings, app));
    }
}

TEST_F(OverlayWriterTest, AFailedPublishKeepsTheRecordAndLeavesNoTemporaryFile) {
    // failing names the recorded call made to fail, message the text the error must contain, and
    // tablesReplaced whether the new tables are already in place when it fails.
    struct Case {
        const char* failing;
        const char* message;
        bool tablesReplaced;
    };
    // Only the folder flush comes after every rename, so only that case finds the new tables on
    // disk; earlier failures leave Old.strings as it was.
    const std::vector<Case> cases{
        {"write Main.strings", "Cannot write the file", false},
        {"sync Main.stringsdict", "Cannot flush the file to disk", false},
        {"rename Alerts.strings", "Cannot replace the file", false},
        {"sync folder", "Cannot flush the folder to disk", true},
    };
    // Set once outside the loop, since every case publishes the same project.
    project.translations[idOf("Alerts", "Quit")] = textTranslation("Quit", "Beenden");
    project.translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"other", "%lld Dateien"}});
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        publishedBefore();
        std::string message;
        {
            testing::RecordingFileCalls recorder(c.failing);
            try {
                // Only filesystem_error is caught; any other exception escapes and fails the test.
                OverlayWriter::publish(project, strings, app, "Orvel");
            } catch (const fs::filesystem_error& error) {
                message = error.what();
            }
        }
        EXPECT_NE(message.find(c.message), std::string::npos) << message;
        // The record is untouched in every case, because its rename comes after the folder flush.
        EXPECT_EQ(readBytes(overlay() / "language.json"), "previous record");
        const std::set<std::string> tables =
            c.tablesReplaced ? std::set<std::string>{"Alerts.strings", "Main.strings", "Main.stringsdict"}
                             : std::set<std::string>{"Old.strings"};
        std::set<std::string> expected = tables;
        expected.insert("language.json");
        // Equality with this set also proves no temporary file was left behind.
        EXPECT_EQ(filesIn(overlay()), expected);
    }
}

TEST_F(OverlayWriterTest, PublishesAGeneratedApp) {
    // Inserted into several texts below; the expected files show every marker stripped before
    // publishing.
    const std::string marker = Markers::encode(7);
    auto& translations = project.translations;
    translations[idOf("Main", "Open")] = textTranslation("Open", "Öff" + marker + "nen");
    // Main.strings is expected without Save, so an entry whose English no longer matches the app's
    // is not published.
    translations[idOf("Main", "Save")] = textTranslation("Save as", "Sichern unter"); // stale English
    // Still expected in Main.strings, so an entry for a string the app lacks is kept.
    translations[idOf("Main", "Gone")] = textTranslation("Gone", "Weg");              // no longer in the app
    translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"one", "%lld Datei"}, {"other", "%lld Dateien" + marker}});
    translations[idOf("Main", "moved")] =
        pluralTranslation("Moved %2$ld items to %1$@",
                          {{"one", "%2$lld Objekt nach %1$@"}, {"other", "%2$lld Objekte nach %1$@"}});
    // Empty once its markers are stripped, so Alerts gets no table and the Alerts.strings written
    // below is removed.
    translations[idOf("Alerts", "Quit")] = textTranslation("Quit", marker + marker); // only markers
    // An empty text writes nothing, so no Empty table appears.
    translations[idOf("Empty", "Quit")] = textTranslation("Quit", "");

    scratch.write(overlay() / "Alerts.strings", "\"Quit\" = \"Beenden\";\n");
    // A table file with no entries left, so it is removed; notes.txt is no table file and stays.
    scratch.write(overlay() / "Legacy.stringsdict", "<plist/>");
    scratch.write(overlay() / "notes.txt", "left alone");

    OverlayWriter::publish(project, strings, app, "Orvel");

    EXPECT_EQ(filesIn(overlay()),
              (std::set<std::string>{"Main.strings", "Main.stringsdict", "language.json", "notes.txt"}));
    EXPECT_EQ(StringsFiles::readStrings(overlay() / "Main.strings"),
              (StringsFiles::SimpleTable{{"Gone", "Weg"}, {"Open", "Öffnen"}}));
    const auto plurals = StringsFiles::readStringsdict(overlay() / "Main.stringsdict");
    ASSERT_EQ(plurals.size(), 2u);
    // The value type "lld" and argument 1 come from "%lld files", the English placeholder.
    EXPECT_EQ(plurals.at("files"),
              (StringsFiles::PluralEntry{{{"one", "%lld Datei"}, {"other", "%lld Dateien"}}, "lld", 1}));
    // The counted number is the app's English second argument, whatever the translation writes.
    EXPECT_EQ(plurals.at("moved").valueType, "ld");
    EXPECT_EQ(plurals.at("moved").argument, 2);

    const auto info = OrvelProtocol::decode<LanguageInfo>(readBytes(overlay() / "language.json"));
    // language comes from the project and translator from the last publish argument.
    EXPECT_EQ(info.protocol, 1);
    EXPECT_EQ(info.language, "de");
    EXPECT_EQ(info.name, "Deutsch");
    EXPECT_EQ(info.translator, "Orvel");
    ASSERT_TRUE(info.updated);
    // updated is stamped during publish, so it cannot be later than now.
    EXPECT_LE(*info.updated, Dates::now());
    // The record is written after every table file.
    const auto written = fs::last_write_time(overlay() / "language.json");
    // GE rather than GT, since the clock's write time resolution can give equal stamps.
    EXPECT_GE(written, fs::last_write_time(overlay() / "Main.strings"));
    EXPECT_GE(written, fs::last_write_time(overlay() / "Main.stringsdict"));
}

TEST_F(OverlayWriterTest, PluralFallbacks) {
    // write produces only table files in this folder, with no language.json record.
    const fs::path folder = scratch.path() / "xx.lproj";
    auto& translations = project.translations;
    // Forms empty once the markers are gone: published from the text.
    auto markersOnly = pluralTranslation("%lld files", {{"other", Markers::encode(3)}, {"one", ""}});
    // The fallback text "Dateien" becomes a simple entry in Main.strings, and no Main.stringsdict
    // is written.
    markersOnly.text = "Dateien";
    translations[idOf("Main", "files")] = markersOnly;
    // Nothing counts: the "other" form becomes a simple entry; without one nothing is written.
    translations[idOf("T", "no count")] =
        pluralTranslation("no count", {{"one", "eins"}, {"other", "viele"}});
    // Has no "other" form, so it appears in neither T.strings nor T.stringsdict.
    translations[idOf("T", "no other")] = pluralTranslation("no other", {{"one", "eins"}});
    // The English has no count placeholder but a translated form does.
    translations[idOf("T", "form counts")] =
        pluralTranslation("form counts", {{"one", "%d Ding"}, {"few", "x"}});
    // A string the app does not have: the key is the English.
    translations[idOf("T", "%2$ld apples")] = pluralTranslation("old", {{"other", "%2$ld Äpfel"}});

    OverlayWriter::write(project, strings, folder);

    EXPECT_EQ(StringsFiles::readStrings(folder / "Main.strings"),
              (StringsFiles::SimpleTable{{"files", "Dateien"}}));
    EXPECT_FALSE(fs::exists(folder / "Main.stringsdict"));
    EXPECT_EQ(StringsFiles::readStrings(folder / "T.strings"),
              (StringsFiles::SimpleTable{{"no count", "viele"}}));
    const auto plurals = StringsFiles::readStringsdict(folder / "T.stringsdict");
    // Two entries: "form counts" and "%2$ld apples"; "no count" went to T.strings.
    ASSERT_EQ(plurals.size(), 2u);
    EXPECT_EQ(plurals.at("form counts"),
              (StringsFiles::PluralEntry{{{"few", "x"}, {"one", "%d Ding"}}, "d", 1}));
    EXPECT_EQ(plurals.at("%2$ld apples").valueType, "ld");
    EXPECT_EQ(plurals.at("%2$ld apples").argument, 2);
}

TEST_F(OverlayWriterTest, TablesFollowTheirEntries) {
    const fs::path folder = overlay();
    project.translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"other", "%lld Dateien"}});
    // Only a plural entry, so only the stringsdict file is written.
    OverlayWriter::write(project, strings, folder);
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"Main.stringsdict"});

    project.translations.clear();
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    // Main now has no plural entry, so this write removes Main.stringsdict.
    OverlayWriter::write(project, strings, folder);
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"Main.strings"});
    // Reports tables by file stem, whichever kind of file is present.
    EXPECT_EQ(OverlayWriter::existingTables(folder), std::set<std::string>{"Main"});

    // No translations: every table file goes, the record is written afresh, the folder stays.
    scratch.write(folder / "language.json", "old");
    project.translations.clear();
    // publish targets the app's overlay folder, the same folder the writes above used.
    OverlayWriter::publish(project, strings, app, "Orvel");
    EXPECT_EQ(filesIn(folder), std::set<std::string>{"language.json"});
    EXPECT_NE(readBytes(folder / "language.json"), "old");
    // A missing folder yields an empty set rather than an error.
    EXPECT_TRUE(OverlayWriter::existingTables(scratch.path() / "missing").empty());
}

TEST_F(OverlayWriterTest, AStringMarkedNotToTranslateShowsItsEnglish) {
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    project.translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"one", "%lld Datei"}, {"other", "%lld Dateien"}});
    // Returns a copy of strings in which only the string with this key gets translate set to
    // !marked.
    const auto markedNotToTranslate = [&](const std::string& key, bool marked) {
        std::vector<SourceString> current = strings;
        for (SourceString& string : current)
            if (string.key == key)
                string.translate = !marked;
        return current;
    };
    struct Case {
        const char* name;
        std::string markedKey;
        bool marked;
        bool expectOpen;
        bool expectFiles;
    };
    // In this order: a string marked by its developer, then marked translatable again.
    const std::vector<Case> cases{
        {"a plain string marked", "Open", true, false, true},
        {"the plain string translatable again", "Open", false, true, true},
        {"a plural string marked", "files", true, true, false},
        {"the plural string translatable again", "files", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marking Open drops it from Main.strings while files remains; marking files drops it from
        // Main.stringsdict only.
        OverlayWriter::write(project, markedNotToTranslate(c.markedKey, c.marked), overlay());
        EXPECT_EQ(StringsFiles::readStrings(overlay() / "Main.strings").contains("Open"), c.expectOpen);
        EXPECT_EQ(StringsFiles::readStringsdict(overlay() / "Main.stringsdict").contains("files"),
                  c.expectFiles);
    }
}

TEST_F(OverlayWriterTest, ATableWriteFailureLeavesTheLanguageRecord) {
    scratch.write(overlay() / "language.json", "previous record");
    // A folder standing where Main.stringsdict must be written makes that table's write fail.
    scratch.write(overlay() / "Main.stringsdict" / "blocker", "a folder where a file must go");
    project.translations[idOf("Alerts", "Quit")] = textTranslation("Quit", "Beenden");
    project.translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"other", "%lld Dateien"}});

    EXPECT_THROW(OverlayWriter::publish(project, strings, app, "Orvel"), fs::filesystem_error);
    EXPECT_EQ(readBytes(overlay() / "language.json"), "previous record");
    // Tables visited before the failure keep their new files.
    EXPECT_EQ(StringsFiles::readStrings(overlay() / "Alerts.strings").at("Quit"), "Beenden");

    // A folder that cannot be created is reported before anything is written.
    scratch.write(overlay("fr"), "a file where the folder must go");
    project.language = "fr";
    EXPECT_THROW(OverlayWriter::publish(project, strings, app, "Orvel"), fs::filesystem_error);
}

TEST_F(OverlayWriterTest, NamesThatLeaveTheFolderAreNeverUsed) {
    // Ids built by hand with the 0x1F separator and table names that are empty, dot entries or
    // contain a slash; none may produce a file.
    for (const char* table : {"", ".", "..", "../escape", "sub/dir"})
        project.translations[std::string(table) + "\x1F" + "Key"] = textTranslation("Key", "Schlüssel");
    // Also an id with no separator, one with an empty key, and one whose leading separator leaves
    // an empty table.
    project.translations["no separator"] = textTranslation("no separator", "ohne");
    project.translations[idOf("Main", "")] = textTranslation("", "leer");
    project.translations[std::string("\x1F") + "Main\x1F" + "Open"] = textTranslation("Open", "empty table");
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");

    OverlayWriter::publish(project, strings, app, "Orvel");
    // Of all the ids above only Main/Open is written.
    EXPECT_EQ(filesIn(overlay()), (std::set<std::string>{"Main.strings", "language.json"}));
    EXPECT_EQ(StringsFiles::readStrings(overlay() / "Main.strings"),
              (StringsFiles::SimpleTable{{"Open", "Öffnen"}}));
    // Nothing was created beside de.lproj in the app's data folder.
    EXPECT_EQ(filesIn(app.dataFolder()), std::set<std::string>{"de.lproj"});

    for (const std::string& language :
         std::vector<std::string>{"", ".", "..", "../de", std::string("de\0x", 4)}) {
        project.language = language;
        // Each unsafe language is refused with UnsafeNameError, and reading it gives an empty
        // project instead of an error.
        EXPECT_THROW(OverlayWriter::publish(project, strings, app, "Orvel"), UnsafeNameError) << language;
        EXPECT_TRUE(OverlayWriter::read(app, language).translations.empty()) << language;
    }
    EXPECT_EQ(filesIn(app.dataFolder()), std::set<std::string>{"de.lproj"});
    // The data folder's parent still holds only this app's folder, so "../de" created nothing
    // beside it.
    EXPECT_EQ(filesIn(app.dataFolder().parent_path()), std::set<std::string>{"com.example.Notes"});
}

// A text typed with a combining accent and the same text precomposed are one text.
TEST_F(OverlayWriterTest, CanonicallyEquivalentIdsAndEnglishMatch) {
    const std::string cafe = "Cafe\xCC\x81", precomposedCafe = "Caf\xC3\xA9";
    const std::string creme = "Cre\xCC\x80me", precomposedCreme = "Cr\xC3\xA8me";
    // The app's catalogue holds both keys in their combining-accent form.
    const auto bundle =
        testing::makeBundle(scratch, "Cafe.app", {{"CFBundleIdentifier", "com.example.Cafe"}},
                            {{"Menu.xcstrings", R"({"sourceLanguage": "en", "strings": {")" + cafe +
                                                    R"(": {}, ")" + creme + R"(": {}}})"}});
    const auto menuApp = *TranslatableApp::open(bundle, platform);
    TranslationProject menu;
    menu.app = menuApp.bundleIdentifier;
    menu.language = "de";
    // Made from the app's English, written the other way: not stale.
    menu.translations[idOf("Menu", cafe)] = textTranslation(precomposedCafe, "Kaffeehaus");
    // Stored under the other form of the app's id: still checked against the app's English.
    menu.translations[idOf("Menu", precomposedCreme)] = textTranslation("Cream", "Sahne");
    // The app's own strings are the ones checked against, from loadStrings with no arguments.
    OverlayWriter::publish(menu, menuApp.loadStrings({}), menuApp, "Orvel");
    const fs::path folder = OrvelPaths::lproj("de", menuApp.dataFolder());
    // The key is written as the app wrote it, so the companion finds it byte for byte.
    EXPECT_EQ(StringsFiles::readStrings(folder / "Menu.strings"),
              (StringsFiles::SimpleTable{{cafe, "Kaffeehaus"}}));

    // The rebuild files the translation under the app's own id, made from the app's English.
    const auto rebuilt = OverlayWriter::read(menuApp, "de");
    // One entry, since read rebuilds only from the files on disk.
    ASSERT_EQ(rebuilt.translations.size(), 1u);
    EXPECT_EQ(rebuilt.translations.begin()->first, idOf("Menu", cafe));
    EXPECT_EQ(rebuilt.translations.begin()->second.source, cafe);
}

TEST_F(OverlayWriterTest, ReadsAPublishedOverlayBack) {
    project.translations[idOf("Main", "Open")] = textTranslation("Open", "Öffnen");
    project.translations[idOf("Main", "Gone")] = textTranslation("Gone", "Weg");
    project.translations[idOf("Main", "files")] =
        pluralTranslation("%lld files", {{"one", "%lld Datei"}, {"other", "%lld Dateien"}});
    project.translations[idOf("Alerts", "Quit")] = textTranslation("Quit", "Beenden");
    OverlayWriter::publish(project, strings, app, "Orvel");
    // A file ending in ".Strings" is not read: the rebuild still holds exactly the four published
    // entries.
    scratch.write(overlay() / "Other.Strings", "\"Quit\" = \"Ende\";\n");

    // Taken before the read, so every rebuilt timestamp must be at least this.
    const Date before = Dates::now();
    const auto rebuilt = OverlayWriter::read(app, "de");
    EXPECT_EQ(rebuilt.app, "com.example.Notes");
    EXPECT_EQ(rebuilt.language, "de");
    EXPECT_EQ(rebuilt.style, TranslationStyle{});
    EXPECT_TRUE(rebuilt.terms.empty() && rebuilt.retired.empty());
    // read fills only app, language and translations; every other field stays at its default.
    EXPECT_FALSE(rebuilt.sourceText || rebuilt.appVersion);
    ASSERT_EQ(rebuilt.translations.size(), 4u);
    for (const auto& [id, translation] : rebuilt.translations) {
        // Every rebuilt entry counts as made by a person, with no model.
        EXPECT_EQ(translation.origin, StringTranslation::Origin::person) << id;
        EXPECT_FALSE(translation.model) << id;
        EXPECT_GE(translation.updated, before) << id;
        EXPECT_EQ(translation.displayText(), project.translations.at(id).displayText()) << id;
    }
    EXPECT_EQ(rebuilt.translations.at(idOf("Main", "Open")).source, "Open");
    EXPECT_EQ(rebuilt.translations.at(idOf("Main", "Gone")).source, "Gone");
    const auto& files = rebuilt.translations.at(idOf("Main", "files"));
    EXPECT_EQ(files.source, "%lld files");
    // A plural entry is rebuilt with plural forms and no text.
    EXPECT_FALSE(files.text);
    EXPECT_EQ(files.plural, project.translations.at(idOf("Main", "files")).plural);

    // Publishing the rebuild gives the same table files.
    const auto mainStrings = readBytes(overlay() / "Main.strings");
    const auto mainPlurals = readBytes(overlay() / "Main.stringsdict");
    OverlayWriter::publish(rebuilt, strings, app, "Orvel");
    EXPECT_EQ(readBytes(overlay() / "Main.strings"), mainStrings);
    EXPECT_EQ(readBytes(overlay() / "Main.stringsdict"), mainPlurals);

    // A language with no overlay gives an empty project still named for that language.
    const auto none = OverlayWriter::read(app, "fr");
    EXPECT_EQ(none.language, "fr");
    EXPECT_TRUE(none.translations.empty());
}

} // namespace
} // namespace orvel
