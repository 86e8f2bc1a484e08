/*
 * Tests for how a Workspace lists its strings: the sort key and display order, the filters and
 * their counts, the row notices sent when the changes are replaced, the search, and lookups by
 * string ID. Each test fixture feeds strings to the scripted engine through openWith, then
 * attaches a German project, changes or context, and reads back strings(), visibleStrings() and
 * the counts. openSampleApp builds one shared app whose seven strings cover each filter, so the
 * expected key lists below can be traced string by string.
 */
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Orvel/state/DisplayOrder.h"
#include "tests/Orvel/state/WorkspaceFixture.h"

namespace orvel {
namespace {

using Filter = Workspace::Filter;
using Keys = std::vector<std::string>;
using Origin = StringTranslation::Origin;

using testing::sourceString;

// Every string here is identified under "Main", so project, change and context entries built with
// idOf line up with the strings sourceString makes.
std::string idOf(const std::string& key) {
    return SourceString::id("Main", key);
}

// Keeps the row order, so comparing against a literal list checks the order as well as the
// membership.
Keys keysOf(const std::vector<const SourceString*>& rows) {
    Keys keys;
    for (const SourceString* row : rows)
        keys.push_back(row->key);
    return keys;
}

Keys keysOf(const std::vector<SourceString>& strings) {
    Keys keys;
    for (const SourceString& s : strings)
        keys.push_back(s.key);
    return keys;
}

class WorkspaceStringListTest : public testing::WorkspaceTest {
  protected:
    // The scripted strings must be set before open, because opening reads them from the engine.
    std::unique_ptr<Workspace> openWith(std::vector<SourceString> strings) {
        engine.scriptedStrings = std::move(strings);
        return open(makeApp());
    }

    static TranslationProject projectWith(std::map<std::string, StringTranslation> translations) {
        TranslationProject project;
        project.app = bundleID;
        project.language = "de";
        project.translations = std::move(translations);
        return project;
    }

    // Open and Edit translated (Edit by the person), Quit stored as an empty record, Hidden not to be
    // translated; Close added by an update and Print changed by it (the update also lists Hidden).
    std::unique_ptr<Workspace> openSampleApp() {
        // Save gets no record, so it counts as untranslated; Hidden is built with false, so it is
        // not translatable and stays out of every list and count below, even though the changes
        // name it.
        auto workspace = openWith({sourceString("Open", "Open"), sourceString("Save", "Save"),
                                   sourceString("Quit", "Quit"), sourceString("Edit", "Edit"),
                                   sourceString("Hidden", "Hidden", false), sourceString("Close", "Close"),
                                   sourceString("Print", "Print")});
        workspace->setLanguage("de");
        workspace->setProject(projectWith({{idOf("Open"), testing::translated("Öffnen")},
                                           {idOf("Quit"), StringTranslation{}},
                                           {idOf("Edit"), testing::translated("Bearbeiten", Origin::person)},
                                           {idOf("Hidden"), testing::translated("Versteckt", Origin::person)},
                                           {idOf("Print"), testing::translated("Drucken")}}));
        StringChanges changes;
        changes.added = {*workspace->source(idOf("Close")), *workspace->source(idOf("Hidden"))};
        // oldText is what previousSource later returns for Print.
        changes.changed = {StringChanges::Change{.string = *workspace->source(idOf("Print")),
                                                 .oldText = "Print…",
                                                 .oldID = idOf("Print"),
                                                 .translation = testing::translated("Drucken")}};
        workspace->setChanges(changes);
        return workspace;
    }
};

TEST(DisplayOrder, SortKeyDropsPlaceholdersAndWhatComesBeforeTheFirstLetter) {
    struct Case {
        const char* text;
        const char* key;
    };
    // Text before the first letter goes, including digits and "%%"; after it only placeholders go
    // and spaces stay, so "%1$@ of %2$lld" gives "of  " and "100%% done" gives "done". Text with
    // no letter at all gives "".
    for (const Case& c :
         {Case{"Apps", "Apps"}, Case{"%d files", "files"}, Case{"%@", ""}, Case{"%1$@ of %2$lld", "of  "},
          Case{"  - Zoom…", "Zoom…"}, Case{"100%% done", "done"}, Case{"%.2f%%", ""}, Case{"…", ""},
          Case{"", ""}, Case{"Élan", "Élan"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DisplayOrder::sortKey(sourceString("k", c.text)), c.key);
    }
}

TEST_F(WorkspaceStringListTest, StringsAreInDisplayOrderWithLetterlessOnesLastInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    // All three texts in "equal keys" reduce to the key "Apps", so they keep their input order.
    // Letterless texts come after all others, in input order.
    const std::vector<Case> cases{
        {"placeholders are left out", {"%@", "%d files", "Apps"}, {"Apps", "%d files", "%@"}},
        {"digits compare by value, case aside",
         {"File 10", "File 9", "file 1"},
         {"file 1", "File 9", "File 10"}},
        {"letterless keep their order", {"…", "Save", "123", "Open"}, {"Open", "Save", "…", "123"}},
        {"equal keys keep their order", {"%@ Apps", "Apps", "- Apps"}, {"%@ Apps", "Apps", "- Apps"}},
        {"moves of several lengths at once",
         {"Golf", "Delta", "Bravo", "Echo", "Alpha", "Charlie", "Foxtrot"},
         {"Alpha", "Bravo", "Charlie", "Delta", "Echo", "Foxtrot", "Golf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<SourceString> strings;
        for (std::size_t i = 0; i < c.texts.size(); ++i)
            strings.push_back(sourceString(c.texts[i] + "#" + std::to_string(i), c.texts[i]));
        const auto workspace = openWith(strings);
        std::vector<std::string> texts;
        for (const SourceString& s : workspace->strings())
            texts.push_back(s.text);
        EXPECT_EQ(texts, c.expected);
    }
}

TEST_F(WorkspaceStringListTest, EachFilterShowsItsTranslatableStrings) {
    struct Case {
        Filter filter;
        Keys expected;
    };
    // Traced on the sample app: untranslated is Close and Save (no record) plus Quit (empty
    // record); changed is Close (added) and Print (changed), with Hidden dropped as not
    // translatable; edited is Edit alone, since Hidden's person-made translation is not
    // translatable.
    const std::vector<Case> cases{
        {Filter::all, {"Close", "Edit", "Open", "Print", "Quit", "Save"}},
        {Filter::untranslated, {"Close", "Quit", "Save"}},
        {Filter::changed, {"Close", "Print"}},
        {Filter::problems, {}},
        {Filter::edited, {"Edit"}},
    };
    const auto workspace = openSampleApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.filter));
        workspace->setFilter(c.filter);
        EXPECT_EQ(keysOf(workspace->visibleStrings()), c.expected);
    }
}

TEST_F(WorkspaceStringListTest, CountsFollowTheFiltersAndTheChangedCountTakesTheChangesAsTheyCome) {
    struct Case {
        Filter filter;
        std::optional<int> withProject;
        std::optional<int> withoutProject;
    };
    // changed counts 3 although only 2 strings are listed, because the count takes the changes as
    // given (Close, Hidden, Print) without dropping Hidden. problems has no count. Without a
    // project every translatable string is untranslated (6) and none is edited (0).
    const std::vector<Case> cases{
        {Filter::all, 6, 6},     {Filter::untranslated, 3, 6},
        {Filter::changed, 3, 3}, {Filter::problems, std::nullopt, std::nullopt},
        {Filter::edited, 1, 0},
    };
    const auto workspace = openSampleApp();
    ContextMap context;
    const Occurrence button{.screen = "Main", .role = "button"};
    // Only Open counts as seen: Save has no occurrences, Hidden is not translatable and Gone is
    // not one of the app's strings, so seenCount is 1. translatedCount is 3 (Open, Edit, Print),
    // since Quit's record is empty.
    context.occurrences = {
        {idOf("Open"), {button}}, {idOf("Save"), {}}, {idOf("Hidden"), {button}}, {idOf("Gone"), {button}}};
    workspace->setContext(context);
    EXPECT_EQ(workspace->translatableCount(), 6);
    EXPECT_EQ(workspace->translatedCount(), 3);
    EXPECT_EQ(workspace->seenCount(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.filter));
        EXPECT_EQ(workspace->count(c.filter), c.withProject);
    }
    workspace->setProject(std::nullopt);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.filter)) + " without a project");
        EXPECT_EQ(workspace->count(c.filter), c.withoutProject);
        workspace->setFilter(c.filter);
        // changed is skipped because its count and its list differ, as traced above.
        if (c.filter != Filter::changed && c.withoutProject) {
            EXPECT_EQ(static_cast<int>(workspace->visibleStrings().size()), *c.withoutProject);
        }
    }
}

// A comparison that lands for the same strings tells the views the rows whose strings entered or left the
// changes, never the whole list, which would lose what is chosen in it.
TEST_F(WorkspaceStringListTest, AComparisonLandingTellsOnlyTheRowsWhoseStringsEnterOrLeaveTheChanges) {
    struct Case {
        const char* name;
        Keys added;
        Keys told;
        Keys listed;
    };
    // In the last case Hidden leaves the changes and its row is told even though it is never
    // listed, while Gone has no row to tell.
    const std::vector<Case> cases{
        {"the same changes", {"Close", "Hidden"}, {}, {"Close", "Print"}},
        {"Close leaves, Save and Quit enter",
         {"Save", "Hidden", "Quit"},
         {"Close", "Quit", "Save"},
         {"Print", "Quit", "Save"}},
        {"a string the app no longer has", {"Gone", "Close"}, {"Hidden"}, {"Close", "Print"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto workspace = openSampleApp();
        workspace->setFilter(Filter::changed);
        StringChanges changes = workspace->changes();
        changes.added.clear();
        for (const std::string& key : c.added) {
            const SourceString* string = workspace->source(idOf(key));
            // A key the app lacks gets a string made from the key itself, so it enters the changes
            // without matching any row.
            changes.added.push_back(string ? *string : sourceString(key, key));
        }
        QSignalSpy told(workspace.get(), &Workspace::rowsChanged);
        QSignalSpy whole(workspace.get(), &Workspace::stringListChanged);
        workspace->setChanges(changes);
        // The notice comes exactly once even when no row changed, as in the first case, where its
        // list is empty.
        ASSERT_EQ(told.count(), 1);
        Keys keys;
        // The rows are indices into strings(), the full list, not into visibleStrings(); the test
        // maps them back to keys and sorts them, so their order is not checked.
        for (const std::size_t row : told.at(0).at(0).value<std::vector<std::size_t>>())
            keys.push_back(workspace->strings()[row].key);
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, c.told);
        EXPECT_EQ(whole.count(), 0);
        EXPECT_EQ(keysOf(workspace->visibleStrings()), c.listed);
    }
}

TEST_F(WorkspaceStringListTest, SearchIgnoresCaseDiacriticsAndWidthInTheEnglishKeyAndTranslation) {
    struct Case {
        const char* search;
        Filter filter;
        Keys expected;
    };
    // The search looks at the key, the source text and the translation: toolbar.okay matches by
    // its key, Okonomie by "Ökonomie", wide by the full-width "ＯＫ". Spaces and tabs around the
    // search are trimmed, and an all-blank search lists every translatable string. A trailing
    // newline is not trimmed, so "ok\n" finds nothing. The filter still applies: delete is
    // translated, so it is not untranslated, and Hidden is never found.
    const std::vector<Case> cases{
        {" ok ", Filter::all, {"ok.button", "Okonomie", "tap", "toolbar.okay", "wide"}},
        {"ÖK", Filter::all, {"ok.button", "Okonomie", "tap", "toolbar.okay", "wide"}},
        {" \t ",
         Filter::all,
         {"cancel", "delete", "files", "ok.button", "Okonomie", "tap", "toolbar.okay", "wide"}},
        {"loschen", Filter::all, {"delete"}},
        {"DATEIEN", Filter::all, {"files"}},
        {"\tcancel", Filter::all, {"cancel"}},
        {"ok\n", Filter::all, {}},
        {"loschen", Filter::untranslated, {}},
        {"hidden", Filter::all, {}},
    };
    const auto workspace = openWith({sourceString("ok.button", "OK"), sourceString("tap", "Tap ok to go on"),
                                     sourceString("Okonomie", "Ökonomie"), sourceString("cancel", "Cancel"),
                                     sourceString("toolbar.okay", "Fine"), sourceString("delete", "Delete"),
                                     sourceString("files", "Files"), sourceString("wide", "ＯＫ"),
                                     sourceString("hidden", "Hidden ok", false)});
    StringTranslation pluralOnly;
    // A translation with plural forms and no single text; "DATEIEN" finds files through its
    // "other" form.
    pluralOnly.plural = std::map<std::string, std::string>{{"one", "Datei"}, {"other", "Dateien"}};
    workspace->setProject(
        projectWith({{idOf("delete"), testing::translated("Löschen")}, {idOf("files"), pluralOnly}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        workspace->setFilter(c.filter);
        workspace->setSearch(c.search);
        Keys keys = keysOf(workspace->visibleStrings());
        std::sort(keys.begin(), keys.end());
        Keys expected = c.expected;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(WorkspaceStringListTest, SearchFindsATranslationAfterItChanges) {
    const auto workspace = openWith({sourceString("save", "Save")});
    // Setting a new project alone updates the results for the search already set; the search is
    // not entered again.
    workspace->setProject(projectWith({{idOf("save"), testing::translated("Sichern")}}));
    workspace->setSearch("speichern");
    EXPECT_TRUE(workspace->visibleStrings().empty());
    workspace->setProject(projectWith({{idOf("save"), testing::translated("Speichern")}}));
    EXPECT_EQ(keysOf(workspace->visibleStrings()), Keys{"save"});
}

TEST_F(WorkspaceStringListTest, LookUpsByStringID) {
    const auto workspace = openSampleApp();
    ContextMap context;
    context.occurrences[idOf("Open")] = {Occurrence{.screen = "Main", .role = "button"},
                                         Occurrence{.screen = "Menu bar > File", .role = "menu item"}};
    workspace->setContext(context);

    struct Case {
        std::string id;
        std::optional<std::string> sourceText;
        std::optional<std::string> translation;
        std::optional<std::string> previousSource;
        std::vector<std::string> seenOn;
    };
    // Print's previous source comes from the oldText in the changes; Save has no record, so
    // translation() gives null; Gone is not in the app, so every lookup comes back empty.
    // Occurrences keep the order they were given in.
    const std::vector<Case> cases{
        {idOf("Open"), "Open", "Öffnen", std::nullopt, {"Main", "Menu bar > File"}},
        {idOf("Print"), "Print", "Drucken", "Print…", {}},
        {idOf("Save"), "Save", std::nullopt, std::nullopt, {}},
        {idOf("Gone"), std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const SourceString* source = workspace->source(c.id);
        EXPECT_EQ(source ? std::optional(source->text) : std::nullopt, c.sourceText);
        const StringTranslation* translation = workspace->translation(c.id);
        EXPECT_EQ(translation ? translation->text : std::nullopt, c.translation);
        EXPECT_EQ(workspace->previousSource(c.id), c.previousSource);
        std::vector<std::string> seenOn;
        for (const Occurrence& occurrence : workspace->occurrences(c.id))
            seenOn.push_back(occurrence.screen);
        EXPECT_EQ(seenOn, c.seenOn);
    }
}

TEST_F(WorkspaceStringListTest, TheFirstOfTwoStringsWithOneIDIsTheOneLookedUp) {
    // Both strings stay in the list, but a lookup by their shared ID returns the first one.
    const auto workspace = openWith({sourceString("same", "Alpha"), sourceString("same", "Beta")});
    ASSERT_EQ(keysOf(workspace->strings()), (Keys{"same", "same"}));
    ASSERT_NE(workspace->source(idOf("same")), nullptr);
    EXPECT_EQ(workspace->source(idOf("same"))->text, "Alpha");
}

} // namespace
} // namespace orvel
