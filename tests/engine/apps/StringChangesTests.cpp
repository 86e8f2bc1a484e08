/*
 * Checks how StringChanges::compute sorts the current source strings against a TranslationProject
 * into added, changed, moved, removed and unchanged, and how apply lays the changed, moved and
 * removed lists back into a project. The helpers build strings in table "Main", translations
 * tagged with the English they were made from, and projects whose recorded English holds given
 * keys. The first tests pin single rules: matching across ids and tables, the pairing score
 * threshold, retirement and empty entries. The last one checks that takeApplied and
 * takeTranslations keep a computed StringChanges equal to what a fresh compute over the edited
 * project returns, or that takeTranslations refuses.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/apps/StringChanges.h"

namespace orvel {
namespace {

using Move = StringChanges::Move;

// The table defaults to "Main", so a string and id() agree unless a test names another table.
// translate keeps the SourceString default; tests that need it off set it themselves.
SourceString string(std::string key, std::string text, std::string table = "Main") {
    SourceString s;
    s.table = std::move(table);
    s.key = std::move(key);
    s.text = std::move(text);
    return s;
}

// Builds ids through SourceString::id itself, so expectations match the ids compute produces
// instead of repeating their format here.
std::string id(const std::string& key, const std::string& table = "Main") {
    return SourceString::id(table, key);
}

// source is the English the translation was made from, which compute compares with a string's
// current English. The default text is non-empty because an empty text counts as no translation.
StringTranslation madeFrom(std::string english, std::string text = "übersetzt") {
    StringTranslation translation;
    translation.text = std::move(text);
    translation.source = std::move(english);
    return translation;
}

// Keeps the order of the strings, so comparisons check order as well as membership.
std::vector<std::string> ids(const std::vector<SourceString>& strings) {
    std::vector<std::string> out;
    for (const auto& s : strings)
        out.push_back(s.id());
    return out;
}

// sourceText is engaged even for an empty key list. A recorded but empty record lets unmatched
// strings count as added, while an absent one adds nothing (see
// WithoutRecordedEnglishNothingIsAdded). Each recorded key gets a placeholder English.
TranslationProject recorded(std::vector<std::string> recordedKeys) {
    TranslationProject project;
    project.sourceText.emplace();
    for (const auto& key : recordedKeys)
        (*project.sourceText)[id(key)] = "recorded";
    return project;
}

// k1 keeps its English, so it is unchanged. k5 takes k3's "Quit" under a new key, which is a move.
// k6 "Open a file" pairs with k2 "Open the file", which is a change. k9 comes back from retirement
// under its own id. k7 matches nothing and is not recorded, so it is added. k4 is recorded but
// never translated, so it lands in no list.
TEST(StringChanges, WorkedExampleOfAnUpdate) {
    TranslationProject project = recorded({"k1", "k2", "k3", "k4"});
    project.translations = {{id("k1"), madeFrom("Save", "Sichern")},
                            {id("k2"), madeFrom("Open the file", "Datei öffnen")},
                            {id("k3"), madeFrom("Quit", "Beenden")}};
    project.retired = {{id("k9"), madeFrom("Help", "Hilfe")}};
    const std::vector<SourceString> strings = {string("k1", "Save"),        string("k5", "Quit"),
                                               string("k6", "Open a file"), string("k4", "Print"),
                                               string("k9", "Help"),        string("k7", "Export")};

    const auto changes = StringChanges::compute(project, strings);
    EXPECT_EQ(ids(changes.added), std::vector<std::string>{id("k7")});
    ASSERT_EQ(changes.changed.size(), 1u);
    EXPECT_EQ(changes.changed[0],
              (StringChanges::Change{strings[2], "Open the file", id("k2"), project.translations[id("k2")]}));
    EXPECT_EQ(changes.changed[0].id(), id("k6"));
    // The return from retirement comes before the move from k3, although k5 stands earlier among
    // the strings.
    EXPECT_EQ(changes.moved, (std::vector<Move>{{id("k9"), id("k9")}, {id("k3"), id("k5")}}));
    EXPECT_TRUE(changes.removed.empty());
    // Only k1 counts. k4 has no translation to keep, so it is not unchanged either.
    EXPECT_EQ(changes.unchanged, 1);
    EXPECT_FALSE(changes.isEmpty());
    // Added strings come before changed ones. Moved and unchanged strings need no new translation.
    EXPECT_EQ(ids(changes.toTranslate()), (std::vector<std::string>{id("k7"), id("k6")}));

    TranslationProject updated = project;
    // The consumed old ids k2 and k3 leave translations, k6 and k5 take their entries, and k9
    // leaves retired for translations.
    apply(updated, changes.changed, changes.moved, changes.removed);
    std::vector<std::string> translated;
    for (const auto& [key, translation] : updated.translations)
        translated.push_back(key);
    // Ids come out in sorted order: k1, k5, k6, k9.
    EXPECT_EQ(translated, (std::vector<std::string>{id("k1"), id("k5"), id("k6"), id("k9")}));
    EXPECT_EQ(updated.translations[id("k5")], project.translations[id("k3")]);
    EXPECT_EQ(updated.translations[id("k6")], project.translations[id("k2")]);
    EXPECT_EQ(updated.translations[id("k9")], project.retired[id("k9")]);
    EXPECT_TRUE(updated.retired.empty());
}

// "same" differs only in how é is encoded: one code point against e plus a combining accent.
TEST(StringChanges, UnchangedSkippedAndUntranslatableStrings) {
    TranslationProject project = recorded({"recordedOnly"});
    project.translations = {{id("same"), madeFrom("Caf\u00E9")}, {id("frozen"), madeFrom("Old")}};
    auto frozen = string("frozen", "New");
    frozen.translate = false;
    // recordedOnly is recorded but has no translation, so it is neither added nor counted.
    const auto changes =
        StringChanges::compute(project, {string("same", "Cafe\u0301"), frozen, string("recordedOnly", "X")});
    // Canonically equivalent English is the same English; a frozen string keeps its translation in place.
    EXPECT_EQ(changes.unchanged, 1);
    // isEmpty holds although one string is unchanged and the frozen one differs, so the unchanged
    // count does not weigh in.
    EXPECT_TRUE(changes.isEmpty());
}

TEST(StringChanges, KeyAndTableChanges) {
    // An engaged but empty record, so "share" can count as added.
    TranslationProject project = recorded({});
    project.translations = {{id("oldKey"), madeFrom("Export")},
                            {id("elsewhere", "Other"), madeFrom("Share")}};
    const auto changes =
        StringChanges::compute(project, {string("newKey", "Export"), string("share", "Share", "Main")});
    // Same English in the same table pairs across keys as a move.
    EXPECT_EQ(changes.moved, (std::vector<Move>{{id("oldKey"), id("newKey")}}));
    // Same English in another table is a different string.
    EXPECT_EQ(ids(changes.added), std::vector<std::string>{id("share")});
    // "elsewhere" finds no partner in its own table, so it is removed.
    ASSERT_EQ(changes.removed.size(), 1u);
    EXPECT_TRUE(changes.removed.contains(id("elsewhere", "Other")));

    TranslationProject updated = project;
    apply(updated, changes.changed, changes.moved, changes.removed);
    EXPECT_FALSE(updated.translations.contains(id("oldKey")));
    EXPECT_EQ(updated.translations[id("newKey")], project.translations[id("oldKey")]);
    // The removed translation is kept under its old id in retired, not dropped.
    EXPECT_EQ(updated.retired[id("elsewhere", "Other")], project.translations[id("elsewhere", "Other")]);
}

// "abxy" shares half of "abcd" and is built to score exactly 0.5. 49 a's followed by 51 b's
// against 100 a's is built to score 0.49. "Open a file" against "Open the file" scores higher than
// both.
TEST(StringChanges, PairingThresholdAndOrderOfScores) {
    TranslationProject project = recorded({});
    project.translations = {{id("half"), madeFrom("abcd")},
                            {id("tooFar"), madeFrom(std::string(100, 'a'))},
                            {id("gone"), madeFrom("Open the file")}};
    // The candidates are listed from weakest pairing to strongest, so the expected order cannot
    // come from input order.
    const auto changes =
        StringChanges::compute(project, {string("exactlyHalf", "abxy"),
                                         string("justBelow", std::string(49, 'a') + std::string(51, 'b')),
                                         string("reworded", "Open a file")});
    // The better pair comes first although its candidate comes last.
    ASSERT_EQ(changes.changed.size(), 2u);
    EXPECT_EQ(changes.changed[0].id(), id("reworded"));
    EXPECT_EQ(changes.changed[0].oldID, id("gone"));
    EXPECT_EQ(changes.changed[0].oldText, "Open the file");
    EXPECT_EQ(changes.changed[1].id(), id("exactlyHalf"));
    EXPECT_EQ(changes.changed[1].oldID, id("half"));
    // 0.49 stays apart.
    EXPECT_EQ(ids(changes.added), std::vector<std::string>{id("justBelow")});
    // tooFar keeps no partner and is removed, not retired here; retiring happens in apply.
    EXPECT_EQ(changes.removed.size(), 1u);
    EXPECT_TRUE(changes.removed.contains(id("tooFar")));
}

// Two new strings both clear the threshold against one old translation. Only the higher-scoring
// one may take it, and the other is added.
TEST(StringChanges, HigherScoreTakesTheOldTranslation) {
    TranslationProject project = recorded({});
    project.translations = {{id("gone"), madeFrom("Move the file to the bin")}};
    const auto changes = StringChanges::compute(
        project, {string("far", "Move the file away"), string("near", "Move the file to the trash")});
    ASSERT_EQ(changes.changed.size(), 1u);
    EXPECT_EQ(changes.changed[0].id(), id("near"));
    EXPECT_EQ(ids(changes.added), std::vector<std::string>{id("far")});
}

// reworded keeps its id with new English, so its Change has oldID equal to its own id. back
// returns from retirement unchanged, which is a move to the same id. backNew returns with
// different English, which is a Change built from the retired entry. blank has an empty current
// entry, so its retired "Hilfe" wins.
TEST(StringChanges, ChangedEnglishUnderTheSameIdAndReturnsFromRetirement) {
    TranslationProject project = recorded({});
    project.translations = {{id("reworded"), madeFrom("Open")}, {id("blank"), madeFrom("Help", "")}};
    project.retired = {{id("back"), madeFrom("Print")},
                       {id("backNew"), madeFrom("Close")},
                       {id("blank"), madeFrom("Help", "Hilfe")}};
    const auto changes =
        StringChanges::compute(project, {string("reworded", "Open…"), string("back", "Print"),
                                         string("backNew", "Close All"), string("blank", "Help")});
    // An empty current translation counts as none, so the string falls through to its retired entry.
    EXPECT_EQ(changes.moved, (std::vector<Move>{{id("back"), id("back")}, {id("blank"), id("blank")}}));
    ASSERT_EQ(changes.changed.size(), 2u);
    // The same-id rewording comes first, then the change built from the retired entry.
    EXPECT_EQ(changes.changed[0].oldID, id("reworded"));
    EXPECT_EQ(changes.changed[0].oldText, "Open");
    // The translation of a Change from retirement is the retired entry, not anything in
    // translations.
    EXPECT_EQ(changes.changed[1].translation, project.retired[id("backNew")]);

    TranslationProject updated = project;
    apply(updated, changes.changed, changes.moved, changes.removed);
    EXPECT_EQ(updated.translations[id("reworded")], project.translations[id("reworded")]);
    EXPECT_EQ(updated.translations[id("back")], project.retired[id("back")]);
    EXPECT_EQ(updated.translations[id("backNew")], project.retired[id("backNew")]);
    // The empty entry must not cost the real translation kept in retirement.
    EXPECT_EQ(updated.translations[id("blank")].text, "Hilfe");
    // Every retired entry was taken back, so retirement ends up empty.
    EXPECT_TRUE(updated.retired.empty());
}

// With sourceText absent, an unmatched string is not treated as new. Moves and changes are still
// found from the translations alone.
TEST(StringChanges, WithoutRecordedEnglishNothingIsAdded) {
    TranslationProject project;
    project.translations = {{id("old"), madeFrom("Open the file")}, {id("moved"), madeFrom("Quit")}};
    const auto changes = StringChanges::compute(
        project, {string("new", "Brand new"), string("reworded", "Open a file"), string("quit", "Quit")});
    EXPECT_TRUE(changes.added.empty());
    EXPECT_EQ(changes.moved, (std::vector<Move>{{id("moved"), id("quit")}}));
    ASSERT_EQ(changes.changed.size(), 1u);
    EXPECT_EQ(changes.changed[0].id(), id("reworded"));
}

// Two new strings of one English must not both be promised one old translation: the second would end
// up with neither a translation nor a place among the strings to translate.
TEST(StringChanges, EachOldTranslationServesOneString) {
    // One retired and one current translation, each wanted by two strings of the same English.
    TranslationProject project = recorded({});
    project.retired = {{id("retiredHelp"), madeFrom("Help")}};
    project.translations = {{id("goneQuit"), madeFrom("Quit")}};
    const std::vector<SourceString> strings = {string("help1", "Help"), string("help2", "Help"),
                                               string("quit1", "Quit"), string("quit2", "Quit")};
    const auto changes = StringChanges::compute(project, strings);
    // In each pair the first string in list order takes the old translation, and the second is
    // added.
    EXPECT_EQ(changes.moved,
              (std::vector<Move>{{id("retiredHelp"), id("help1")}, {id("goneQuit"), id("quit1")}}));
    EXPECT_EQ(ids(changes.added), (std::vector<std::string>{id("help2"), id("quit2")}));

    TranslationProject updated = project;
    apply(updated, changes.changed, changes.moved, changes.removed);
    const auto pending = ids(changes.toTranslate());
    // Every string must end up either translated after apply or among the strings to translate.
    for (const auto& s : strings)
        EXPECT_TRUE(updated.translations.contains(s.id()) ||
                    std::find(pending.begin(), pending.end(), s.id()) != pending.end())
            << s.key;
}

// The same id appears in translations with an empty text and in retired with a real one.
TEST(StringChanges, EmptyCurrentEntryDoesNotShadowTheRetiredOneOnAMove) {
    TranslationProject project = recorded({});
    project.translations = {{id("old"), madeFrom("Print", "")}};
    project.retired = {{id("old"), madeFrom("Print", "Drucken")}};
    const auto changes = StringChanges::compute(project, {string("print", "Print")});
    // The move starts at "old", and apply must take the non-empty retired entry for it.
    EXPECT_EQ(changes.moved, (std::vector<Move>{{id("old"), id("print")}}));

    apply(project, changes.changed, changes.moved, changes.removed);
    // The moved translation is the retired "Drucken", not the empty current entry.
    EXPECT_EQ(project.translations[id("print")].text, "Drucken");
    EXPECT_FALSE(project.translations.contains(id("old")));
    EXPECT_TRUE(project.retired.empty());
}

// Every list names something the project does not hold as described. The Change's oldID "nowhere"
// does not exist. The move starts from a missing id. The removed entry's translation differs from
// both stored ones.
TEST(StringChanges, ApplyingListsThatDoNotFitTheProject) {
    TranslationProject project;
    project.translations = {{id("kept"), madeFrom("Keep")}, {id("stale"), madeFrom("Old")}};
    project.retired = {{id("stale"), madeFrom("Older")}};
    const StringChanges::Change change{string("kept", "Keep it"), "Other", id("nowhere"), madeFrom("Other")};
    apply(project, {change}, {{id("missing"), id("target")}}, {{id("stale"), madeFrom("Old", "neu")}});
    // A move whose source id is absent creates nothing at its target.
    EXPECT_FALSE(project.translations.contains(id("target")));
    // A non-empty translation in place stays until it is translated anew.
    EXPECT_EQ(project.translations[id("kept")].source, "Keep");
    // The removed list's own translation ("neu") replaces the older retired one, and the current
    // entry leaves translations.
    EXPECT_FALSE(project.translations.contains(id("stale")));
    EXPECT_EQ(project.retired[id("stale")].text, "neu");
}

// A run's new translations followed row by row give what comparing the whole project again gives, or
// are refused where they could reach other rows.
TEST(StringChanges, NewTranslationsFollowedRowByRowMatchTheWholeComparison) {
    // followed is the expected return of takeTranslations. otherEnglish makes the new translations
    // from "Other" instead of the string's English. emptyTranslation leaves their text absent.
    struct Case {
        const char* name;
        // The keys translated now (from their current English unless `otherEnglish`).
        std::vector<std::string> translatedKeys;
        bool followed;
        bool otherEnglish = false;
        bool emptyTranslation = false;
        // The changes found are applied first, as the first step of an update does.
        bool changesApplied = false;
    };
    // k1 unchanged, k2 reworded, k3 new, k4 recorded but never translated, k5 back from retirement
    // unchanged, k6 back from retirement reworded, k7 takes k8's translation along (same English), k9
    // not to be translated, k10 new with no partner, k11 takes k12's translation along and was reworded,
    // k13 is gone.
    TranslationProject project = recorded({"k1", "k2", "k4", "k8", "k12", "k13"});
    project.translations = {{id("k1"), madeFrom("Save")},
                            {id("k2"), madeFrom("Open the file")},
                            {id("k8"), madeFrom("Export")},
                            {id("k12"), madeFrom("Show all windows")},
                            {id("k13"), madeFrom("Zoom")}};
    project.retired = {{id("k5"), madeFrom("Help")}, {id("k6"), madeFrom("Print it")}};
    std::vector<SourceString> strings = {string("k11", "Show all the windows"),
                                         string("k1", "Save"),
                                         string("k2", "Open a file"),
                                         string("k3", "Quit"),
                                         string("k4", "Close"),
                                         string("k5", "Help"),
                                         string("k6", "Print"),
                                         string("k7", "Export"),
                                         string("k9", "Debug"),
                                         string("k10", "Rename")};
    // k9 ("Debug") is the one string not to be translated.
    strings[8].translate = false;
    // Refused rows all reach beyond their own string. A move or change took another id's
    // translation, or the new translation was made from other English, or it is empty. Once the
    // changes are applied, the strings that took others' translations stand on their own and can
    // be followed.
    const std::vector<Case> cases{
        {"an unchanged translation replaced", {"k1"}, true},
        {"a reworded string translated again", {"k2"}, true},
        {"a new string", {"k3"}, true},
        {"a string never translated", {"k4"}, true},
        {"a string back from retirement", {"k5"}, true},
        {"a reworded string back from retirement", {"k6"}, true},
        {"several at once", {"k2", "k3", "k6", "k10"}, true},
        {"a string not to be translated", {"k9"}, true},
        {"a string that took another's translation along", {"k7"}, false},
        {"one of several took another's along", {"k3", "k7"}, false},
        // Its own translation leaves the old one to the removed strings.
        {"a string that took another's translation along and was reworded", {"k11"}, false},
        {"a translation made from other English", {"k3"}, false, true},
        {"an empty translation", {"k3"}, false, false, true},
        {"the changes applied", {}, true, false, false, true},
        {"the changes applied, then those that took others' along", {"k7", "k11"}, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Computed afresh for each case, because takeApplied and takeTranslations edit it.
        StringChanges changes = StringChanges::compute(project, strings);
        TranslationProject after = project;
        if (c.changesApplied) {
            apply(after, changes.changed, changes.moved, changes.removed);
            // The callback returns a string's position in the source list.
            changes.takeApplied([&](const SourceString& s) {
                return static_cast<std::size_t>(std::find(strings.begin(), strings.end(), s) -
                                                strings.begin());
            });
        }
        // Kept so that a refusal can be checked to leave the strings to translate as they were.
        const StringChanges before = changes;
        std::vector<StringChanges::Retranslation> rows;
        // Each row holds the string, the translation it had in the edited project (if any) and the
        // new one. The project is updated row by row, as a run would write them.
        for (const std::string& key : c.translatedKeys) {
            const SourceString& source = *std::find_if(strings.begin(), strings.end(),
                                                       [&](const SourceString& s) { return s.key == key; });
            StringTranslation translation = madeFrom(c.otherEnglish ? "Other" : source.text, "neu");
            // Leaves neither text nor plural forms, so the translation counts as empty.
            if (c.emptyTranslation)
                translation.text.reset();
            const auto old = after.translations.find(source.id());
            rows.push_back({source,
                            old == after.translations.end() ? std::nullopt : std::optional(old->second),
                            translation});
            after.translations.insert_or_assign(source.id(), translation);
        }

        // When refused, the stored changes must be left untouched.
        ASSERT_EQ(changes.takeTranslations(rows), c.followed);
        if (!c.followed) {
            EXPECT_EQ(changes.toTranslate(), before.toTranslate());
            continue;
        }
        // When followed, every list and the unchanged count must equal a full comparison of the
        // edited project.
        const StringChanges whole = StringChanges::compute(after, strings);
        EXPECT_EQ(ids(changes.added), ids(whole.added));
        EXPECT_EQ(changes.changed, whole.changed);
        EXPECT_EQ(changes.moved, whole.moved);
        EXPECT_EQ(changes.removed, whole.removed);
        EXPECT_EQ(changes.unchanged, whole.unchanged);
    }
}

} // namespace
} // namespace orvel
