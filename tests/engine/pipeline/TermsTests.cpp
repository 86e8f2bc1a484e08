/*
 * Unit-tests Terms' helpers with no server: the fixed word sets, the glossary term list, splitting
 * text into words and whole-word matching with English plurals. It also covers folding words to
 * stems to judge whether a translation still carries a chosen word, spotting abbreviations, and
 * picking candidate phrases with their thresholds and order. Strings are built in the
 * "Localizable" table with their own text as key, and jobs target French with a given manifest and
 * notes glossary.
 */
#include <gtest/gtest.h>

#include "engine/pipeline/Terms.h"

using namespace orvel;

namespace {

// The key is copied from the text before the text is moved into the string's text field; reversing
// these two lines would copy from a moved-from string.
SourceString string(std::string text, bool translate = true) {
    SourceString s;
    s.table = "Localizable";
    s.key = text;
    s.text = std::move(text);
    s.translate = translate;
    return s;
}

std::vector<SourceString> strings(std::initializer_list<std::string> texts) {
    std::vector<SourceString> out;
    for (const auto& text : texts)
        out.push_back(string(text));
    return out;
}

TranslationJob job(std::optional<AppManifest> manifest, std::vector<AppManifest::Term> glossary) {
    return TranslationJob(AppProfile("Notes", "en", std::move(manifest)), "fr", ModelSettings{},
                          AppNotes{"", std::move(glossary)}, ContextMap{}, TranslationStyle{}, {}, false,
                          false);
}

} // namespace

TEST(TermWords, WordSetsHoldTheirWords) {
    // These counts pin the sizes of the word lists, so adding or removing a word fails here.
    EXPECT_EQ(Terms::commandVerbs().size(), 78u);
    EXPECT_EQ(Terms::stopWords().size(), 105u);
    EXPECT_EQ(Terms::ambiguousWords().size(), 32u);
    EXPECT_TRUE(Terms::commandVerbs().contains("double-click"));
    EXPECT_TRUE(Terms::ambiguousWords().contains("live"));
}

TEST(TermList, TakesManifestThenNotesGlossaryLowercased) {
    // With no manifest, the notes glossary alone gives the list, lowercased.
    EXPECT_EQ(Terms::list(job(std::nullopt, {{"iCloud Drive", std::nullopt, std::nullopt}})),
              (Terms::WordSet{"icloud drive"}));
    AppManifest manifest;
    manifest.glossary = std::vector<AppManifest::Term>{{"Smart Folder", "a saved search", true}};
    // Manifest and notes terms are merged whatever their translate flag, and lowercasing reaches
    // beyond ASCII, turning "ÉTIQUETTE" into "étiquette".
    EXPECT_EQ(Terms::list(job(manifest, {{"ÉTIQUETTE", std::nullopt, false}})),
              (Terms::WordSet{"smart folder", "étiquette"}));
    manifest.glossary.reset();
    EXPECT_TRUE(Terms::list(job(manifest, {})).empty());
}

TEST(TermMatching, SplitsWordsAtEverythingButLettersAndNumbers) {
    // Hyphens, spaces, commas and "+" split words. "½" counts as a number and the combining acute
    // accent stays with "café", so neither breaks a word.
    EXPECT_EQ(Terms::words("Wi-Fi 6E, iCloud+"), (std::vector<std::string>{"Wi", "Fi", "6E", "iCloud"}));
    EXPECT_EQ(Terms::words("  ...  "), std::vector<std::string>{});
    EXPECT_EQ(Terms::words("Größe: 10½ café\u0301"),
              (std::vector<std::string>{"Größe", "10½", "café\u0301"}));
}

TEST(TermMatching, FindsTermsAsWholeWordsWithEnglishPlurals) {
    // The third argument makes matching case-sensitive and the fourth allows English plural
    // endings, as the single checks further down show.
    for (const char* text : {"File", "Open files", "Files:", "Move the file."})
        EXPECT_TRUE(Terms::matches(text, "file", false, true)) << text;
    // U+0345 is no letter, but one in any case: it folds to a Greek iota.
    for (const char* text : {"profile", "filer", "Fileé", "éFile", "FILE\u0345", "\u0345files"})
        EXPECT_FALSE(Terms::matches(text, "file", false, true)) << text;
    // When case-sensitive, U+0345 is only a non-letter beside the term, so "file" is found; only
    // case-insensitive matching treats it as a letter.
    EXPECT_TRUE(Terms::matches("file\u0345", "file", true, true));
    EXPECT_TRUE(Terms::matches("ÉCRANS", "écran", false, true));
    EXPECT_FALSE(Terms::matches("Files", "file", false, false));
    EXPECT_FALSE(Terms::matches("File", "file", true, true));
    // "es" is accepted as a plural ending, so "boxes" holds "box".
    EXPECT_TRUE(Terms::matches("2 boxes", "box", false, true));
    EXPECT_TRUE(Terms::matches("File1", "file", false, true)) << "a digit is no letter";
}

// A text is ruled out without the pattern only where it cannot hold the term: the pattern still decides
// wherever a letter of another script can match an ASCII one, or the case differs.
TEST(TermMatching, OnlyTextsThatCannotHoldTheTermAreRuledOutBeforeThePattern) {
    struct Case {
        const char* text;
        const char* term;
        bool caseSensitive;
        bool found;
    };
    // The Kelvin sign and long s rows show that a prefilter that only lowercases ASCII would miss
    // real matches. An empty text or an empty term is never found.
    const std::vector<Case> cases{
        {"OPEN THE FILE", "file", false, true},
        {"Open a fiLe", "FIle", false, true},
        {"Open a folder", "file", false, false},
        // The Kelvin sign and the long s are other cases of "k" and "s".
        {"\u212Aeys", "key", false, true},
        {"Key\u017F", "keys", false, true},
        {"Caf\u00C9 menu", "café", false, true},
        {"Caf\u00E9 menu", "Café", true, true},
        {"CAF\u00C9 menu", "Café", true, false},
        {"Open the File", "File", true, true},
        {"Open the FILE", "File", true, false},
        {"", "file", false, false},
        {"file", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.term);
        // One Search per row serves both checks. inAny's list starts with a string that holds
        // nothing, so its answer must equal the single search's.
        const Terms::Search search(c.term, c.caseSensitive, true);
        EXPECT_EQ(search.in(c.text), c.found);
        EXPECT_EQ(search.inAny(strings({"nothing here", c.text})), c.found);
    }
}

TEST(TermMatching, TermsWithPatternCharactersMatchLiterally) {
    // Pattern characters in a term are literal: "+" does not repeat, "." matches only a dot and
    // "\d" is not a digit class. An unclosed "[" simply does not match, and does not throw.
    EXPECT_TRUE(Terms::matches("Write C++ code", "C++", true, false));
    EXPECT_FALSE(Terms::matches("Write CCC code", "C++", true, false));
    EXPECT_TRUE(Terms::matches("Use (beta) mode", "(beta)", false, true));
    EXPECT_TRUE(Terms::matches("Price: $5.00", "$5.00", false, false));
    EXPECT_FALSE(Terms::matches("Price: $5x00", "$5.00", false, false));
    EXPECT_TRUE(Terms::matches(R"(A \d B)", R"(\d)", false, false));
    EXPECT_FALSE(Terms::matches("A 7 B", R"(\d)", false, false));
    EXPECT_FALSE(Terms::matches("anything", "[unclosed", false, false));
}

TEST(TermMatching, OccurrenceInStrings) {
    // occurs honours a string's translate flag, while occursInAny, as the next check shows, looks
    // at every string's text.
    EXPECT_TRUE(Terms::occurs(string("Delete Bookmarks"), "bookmark"));
    EXPECT_FALSE(Terms::occurs(string("Delete Bookmarks", false), "bookmark"));
    EXPECT_TRUE(Terms::occursInAny("bookmark", {string("Open"), string("All bookmarks", false)}))
        << "any string's text counts";
    EXPECT_FALSE(Terms::occursInAny("bookmark", {}));
    EXPECT_FALSE(Terms::occursInAny("", strings({"", "1 + 2"}))) << "an empty term is in no text";
    EXPECT_FALSE(Terms::matches("", "", false, false));
    // "Bookmarked" is not a plural of "bookmark", so it does not count.
    EXPECT_FALSE(Terms::occursInAny("bookmark", strings({"Open", "Bookmarked"})));
}

TEST(TermMatching, PresentTermsComeLongestFirst) {
    const Terms::TermMap terms{{"Tag", "étiquette"},
                               {"Smart Folder", "dossier intelligent"},
                               {"Inbox", "Inbox"},
                               {"Zone", "zone"},
                               {"Note", "note"}};
    // "Smart Folder" is found through "Smart Folders" and "Zone" through "Zones"; "Tag" and "Note"
    // are found in the first string, and "Inbox" in none. The longest key comes first, and "Note"
    // and "Zone", both four letters, come out in that order.
    const auto found =
        Terms::present(terms, strings({"Add a tag to the note", "New Smart Folders", "Zones"}));
    EXPECT_EQ(found, (std::vector<Terms::TermPair>{{"Smart Folder", "dossier intelligent"},
                                                   {"Note", "note"},
                                                   {"Zone", "zone"},
                                                   {"Tag", "étiquette"}}));
}

TEST(TermMatching, RemovesCodeSpans) {
    // Each backtick span, backticks included, becomes one space, so "Run `make test` now" reads
    // "Run", three spaces, "now"; a lone backtick is left as it is.
    EXPECT_EQ(Terms::removingCode("Run `make test` now, then `x`."), "Run   now, then  .");
    EXPECT_EQ(Terms::removingCode("An ` unclosed span"), "An ` unclosed span");
}

TEST(TermFolding, StemsKeepAShareOfEachFoldedWord) {
    // The stems fit a rule of three-fifths of a word's letters, rounded down but never under
    // three, after accents are dropped. "Fichier" (7 letters) keeps 4, "Téléchargements" (15)
    // keeps 9 as "telecharg", "abcdefghij" (10) keeps 6. Words under three letters, such as "Un"
    // and "OK", give no stem.
    EXPECT_EQ(Terms::folded("Un Fichier"), (std::vector<std::string>{"fich"}));
    EXPECT_EQ(Terms::folded("Dossiers Téléchargements"), (std::vector<std::string>{"doss", "telecharg"}));
    EXPECT_EQ(Terms::folded("abc abcdef abcdefg abcdefghi abcdefghij"),
              (std::vector<std::string>{"abc", "abc", "abcd", "abcde", "abcdef"}));
    EXPECT_TRUE(Terms::folded("OK").empty());
    EXPECT_EQ(Terms::folded("Größe"), (std::vector<std::string>{"gro"}));
}

TEST(TermFolding, TranslationsCarryWordsInInflectedForms) {
    // A wording is carried when each of its stems is in the text. "fichiers" holds "fich", but
    // "Dossier de fichiers" lacks the stem of "intelligent". A wording with no stems, such as
    // "OK", is never carried by this check.
    EXPECT_TRUE(Terms::containsFolded("Les fichiers sont prêts", "Fichier"));
    EXPECT_TRUE(Terms::containsFolded("Alle Lesezeichen löschen", "Lesezeichen"));
    EXPECT_TRUE(Terms::containsFolded("ÉTIQUETTES", "étiquette"));
    EXPECT_FALSE(Terms::containsFolded("Les dossiers", "Fichier"));
    EXPECT_FALSE(Terms::containsFolded("OK", "OK"));
    EXPECT_FALSE(Terms::containsFolded("", "Fichier"));
    EXPECT_FALSE(Terms::containsFolded("Dossier de fichiers", "dossier intelligent"));
    EXPECT_TRUE(Terms::containsFolded("Les dossiers intelligents", "dossier intelligent"));
}

TEST(TermFolding, TheChecksFindShortWordingsAndWordingsOfScriptsWithoutSpaces) {
    struct Case {
        std::string text;
        std::string wording;
        bool carried;
    };
    // Unlike containsFolded, carries finds "OK" in any case, even inside guillemets. It rejects
    // "WiFi" and a lone "Wi" for "Wi-Fi". It finds Chinese, Japanese and Thai wordings, written
    // without spaces, inside longer text. A wording with no letters carries nothing.
    const std::vector<Case> cases{
        {"Les fichiers sont prêts", "Fichier", true},
        {"Les dossiers", "Fichier", false},
        {"Cliquez sur OK", "OK", true},
        {"Cliquez sur « ok »", "OK", true},
        {"Cliquez sur Okay", "OK", false},
        {"Activer le Wi-Fi", "Wi-Fi", true},
        {"Activer le WiFi", "Wi-Fi", false},
        {"Activer le Wi", "Wi-Fi", false},
        {"打开系统设置", "系统设置", true},
        {"打开系统偏好", "系统设置", false},
        {"「システム設定」を開く", "システム設定", true},
        {"เปิดการตั้งค่าระบบ", "การตั้งค่าระบบ", true},
        {"Öffne iCloud 云盘", "iCloud 云盘", true},
        {"anything", "", false},
        {"anything", " - ", false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text + " / " + row.wording);
        EXPECT_EQ(Terms::carries(row.text, row.wording), row.carried);
    }
}

TEST(TermFolding, AbbreviationsAreShortCapitalRuns) {
    // Per the rows, capital runs that include digits, "/", "&" or "-" count, and so do accented
    // capitals. A leading digit, lower-case letters, a single letter, nine capitals, "²", a space,
    // a question mark or an empty text do not.
    for (const char* term : {"USB", "HDMI", "A/B", "R&D", "MP3", "IPV6-X"})
        EXPECT_TRUE(Terms::isCapitalised(term)) << term;
    for (const char* term : {"3D", "Usb", "A", "ABCDEFGHI", "M²", "", "A B", "ÀÉ?"})
        EXPECT_FALSE(Terms::isCapitalised(term)) << term;
    EXPECT_TRUE(Terms::isCapitalised("ÀÉ"));
}

TEST(TermFolding, ChangesThatDropAChosenWord) {
    // A change drops a chosen word when three things hold: the source holds the term, the earlier
    // translation carried the chosen word, and the new one does not. "le fichier" still carries
    // "fichier" through its stem.
    const Terms::TermMap terms{{"file", "fichier"}, {"OK", "OK"}};
    EXPECT_TRUE(Terms::dropsChosenWord("Open Files", "Ouvrir les fichiers", "Ouvrir les documents", terms));
    EXPECT_FALSE(Terms::dropsChosenWord("Open Files", "Ouvrir les fichiers", "Ouvrir le fichier", terms));
    EXPECT_FALSE(Terms::dropsChosenWord("Open profile", "Ouvrir les fichiers", "Ouvrir", terms))
        << "the source does not hold the term";
    EXPECT_FALSE(Terms::dropsChosenWord("Open Files", "Ouvrir", "Ouvrir les documents", terms))
        << "the earlier text did not carry the word either";
    // "OK" has no stem, so dropping it cannot be detected.
    EXPECT_FALSE(Terms::dropsChosenWord("OK", "OK", "D'accord", terms)) << "a word without stems";
    const Terms::TermMap arabic{{"file", "ملف"}};
    // With the language given, "ملف" is found behind the Arabic article in "الملف", and below
    // "קובץ" is found behind the Hebrew one in "הקובץ".
    EXPECT_TRUE(Terms::dropsChosenWord("Delete the file", "حذف الملف", "حذف المستند", arabic, "ar"))
        << "the chosen word behind its article";
    EXPECT_FALSE(Terms::dropsChosenWord("Delete the file", "حذف الملف", "احذف الملف", arabic, "ar"));
    const Terms::TermMap hebrew{{"file", "קובץ"}};
    EXPECT_TRUE(Terms::dropsChosenWord("Delete the file", "מחק את הקובץ", "מחק את המסמך", hebrew, "he"));
}

TEST(TermCandidates, CommonPhrasesBecomeCandidatesInTheAppsWriting) {
    // The phrase comes out in the lower-case writing that the app's own strings use.
    const auto found = Terms::candidates(strings({"Smart Folder", "New smart folder", "Rename Smart Folder",
                                                  "Delete smart folder", "Sync %@ smart folders"}),
                                         {}, 10);
    // "smart folder" (2 words, 4 strings) outweighs "smart" and "folder" (1 word, 4 strings each).
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front(), "smart folder");
    EXPECT_EQ(found, (std::vector<std::string>{"smart folder", "smart", "folder"}));
}

TEST(TermCandidates, FillersCommandsAndAmbiguousWordsAreSkipped) {
    // "file" fills four strings. "Open", "move", "Choose" and "Close" are skipped, though "Close"
    // fills four strings, and "the", "a" and "Don't" add nothing.
    const auto found = Terms::candidates(strings({"Open file", "the file", "Don't move file", "Choose a file",
                                                  "Close", "Close", "Close", "Close"}),
                                         {}, 10);
    EXPECT_EQ(found, (std::vector<std::string>{"file"}));
    EXPECT_TRUE(Terms::candidates(strings({"don't", "don't", "don't", "don't"}), {}, 10).empty());
    // At two characters, "OK" never qualifies, however often it appears.
    EXPECT_TRUE(Terms::candidates(strings({"OK", "OK", "OK", "OK"}), {}, 10).empty()) << "too short";
}

TEST(TermCandidates, CountsOncePerStringAndNeedsEnoughStrings) {
    // "Tag tag tag" counts once for its string, so three strings fall short of the four a single
    // word needs; a fourth makes "tag" a candidate, in its lower-case writing. Two-word phrases
    // need three strings, and with only capitalised writings "Smart Folder" keeps its capitals.
    EXPECT_TRUE(Terms::candidates(strings({"Tag tag tag", "Tag", "Tag"}), {}, 10).empty());
    EXPECT_EQ(Terms::candidates(strings({"Tag tag tag", "Tag", "Tag", "tag"}), {}, 10),
              (std::vector<std::string>{"tag"}));
    EXPECT_TRUE(Terms::candidates(strings({"Smart Folder", "Smart Folder"}), {}, 10).empty());
    EXPECT_EQ(Terms::candidates(strings({"Smart Folder", "Smart Folder", "Smart Folder"}), {}, 10),
              (std::vector<std::string>{"Smart Folder"}));
}

// A large app's strings are counted in parts; the phrases come out as one pass over them all gives them.
TEST(TermCandidates, ALargeAppsPhrasesAreCountedAndWrittenAsInOnePass) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, std::string>> placed;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases{
        {"the last lower-case writing",
         {{0, "Smart Folder"}, {10'000, "Smart Folder"}, {19'999, "smart folder"}},
         {"smart folder"}},
        {"a lower-case writing before capitals only",
         {{100, "sync folder"}, {15'000, "Sync Folder"}, {19'000, "Sync Folder"}},
         {"sync folder"}},
        {"counts of every part", {{0, "Tag"}, {6'000, "Tag"}, {11'000, "Tag"}, {16'000, "Tag"}}, {"Tag"}},
        {"every phrase of every part, equal weights by the key",
         {{0, "Zebra Quokka Narwhal Okapi"},
          {6'000, "Zebra Quokka Narwhal Okapi"},
          {11'000, "zebra quokka narwhal okapi"},
          {16'000, "Zebra Quokka Narwhal Okapi"}},
         {"zebra quokka narwhal", "quokka narwhal okapi", "zebra quokka", "quokka narwhal", "narwhal okapi",
          "zebra", "quokka", "okapi", "narwhal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Strings of "1" give no candidates, so only the placed texts count; spacing them far
        // apart puts them in different parts. The last lower-case writing wins ("smart folder" at
        // 19,999), a lower-case writing beats later capitals, and four "Tag" in four parts add up
        // to the four strings needed. The four-word phrase is not itself a candidate; longer
        // phrases outweigh shorter ones, and ties go by key descending, "zebra" before "quokka"
        // before "okapi" before "narwhal".
        std::vector<SourceString> source(20'000, string("1"));
        for (const auto& [at, text] : c.placed)
            source[at] = string(text);
        EXPECT_EQ(Terms::candidates(source, {}, 10), c.expected);
    }
}

TEST(TermCandidates, GlossaryUntranslatedAndPlaceholdersStayOut) {
    std::vector<SourceString> source = strings({"Inbox", "Inbox", "Inbox", "Inbox %lld items"});
    // Glossary terms stay out in any case, so "INBOX" removes "Inbox".
    EXPECT_TRUE(Terms::candidates(source, {{"INBOX", std::nullopt, std::nullopt}}, 10).empty());
    // With the last string not to translate, only three "Inbox" strings count, one short of four.
    source.back().translate = false;
    EXPECT_TRUE(Terms::candidates(source, {}, 10).empty()) << "a string not to translate does not count";
    // A string made only of placeholders yields no phrase.
    EXPECT_TRUE(
        Terms::candidates(strings({"%1$@ %2$@", "%1$@ %2$@", "%1$@ %2$@", "%1$@ %2$@"}), {}, 10).empty());
}

TEST(TermCandidates, EqualWeightsOrderByKeyDescendingAndTheLimitCuts) {
    const auto source =
        strings({"Alpha Beta", "Alpha Beta", "Alpha Beta", "Gamma Delta", "Gamma Delta", "Gamma Delta"});
    // Both phrases weigh the same, so "Gamma Delta" comes first by key descending; the limit keeps
    // the first n, and 0 keeps none.
    EXPECT_EQ(Terms::candidates(source, {}, 10), (std::vector<std::string>{"Gamma Delta", "Alpha Beta"}));
    EXPECT_EQ(Terms::candidates(source, {}, 1), (std::vector<std::string>{"Gamma Delta"}));
    EXPECT_TRUE(Terms::candidates(source, {}, 0).empty());
}

TEST(TermCandidates, ShortPhrasesAreMeasuredInCharactersNotBytes) {
    struct Case {
        std::string text;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"ab", {}},           {"abc", {"abc"}},
        {"çà", {}},           {"çàé", {"çàé"}},
        {"e\u0301t", {}},     {"e\u0301te\u0301", {"e\u0301te\u0301"}},
        {"é tag", {"tag"}},   {"é tags", {"tags"}},
        {"\u65e5\u672c", {}}, {"\u65e5\u672c\u8a9e", {"\u65e5\u672c\u8a9e"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Terms::candidates(strings({c.text, c.text, c.text, c.text}), {}, 10), c.expected) << c.text;
}

TEST(TermCandidates, CandidateThresholds) {
    // One word needs four strings and two words need three. A glossary term never qualifies, and
    // spaces around "tag" do not make it two words.
    EXPECT_FALSE(Terms::isCandidate("tag", 3, {}));
    EXPECT_TRUE(Terms::isCandidate("tag", 4, {}));
    EXPECT_TRUE(Terms::isCandidate("smart folder", 3, {}));
    EXPECT_FALSE(Terms::isCandidate("smart folder", 2, {}));
    EXPECT_FALSE(Terms::isCandidate("smart folder", 9, {"smart folder"}));
    EXPECT_FALSE(Terms::isCandidate(" tag ", 3, {})) << "spaces around one word make no second word";
}
