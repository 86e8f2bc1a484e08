/*
 * Runs Terms::choose end to end against a loopback server. Cases that the job's glossaries and the
 * Dutch notes can settle must send nothing. The key terms left over go to the model in chunks of
 * thirty, one request after the other, and a failed chunk throws instead of returning part of a
 * map. The TermChoice fixture sets the language to "nl" and writes the notes file those cases rely
 * on. Rows share the fixture's job and server, so each loop resets what it varies.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "../model/TemporaryNotesFolder.h"
#include "engine/model/ChatError.h"
#include "engine/model/TermsRequest.h"
#include "engine/pipeline/TermChoice.h"
#include "tests/engine/pipeline/LoopbackJobTest.h"

using namespace orvel;
using orvel::testing::completionBody;
using orvel::testing::LoopbackJobTest;
using orvel::testing::mainString;
using orvel::testing::RecordedRequest;
using orvel::testing::Reply;
using orvel::testing::userOf;
using TermMap = Terms::TermMap;

namespace {

// Ids are the string's position ("0", "1" and so on), because made.size() is read before the push;
// the translate flag is the same for every string.
std::vector<SourceString> strings(const std::vector<std::string>& texts, bool translate = true) {
    std::vector<SourceString> made;
    for (const std::string& text : texts) {
        made.push_back(mainString(std::to_string(made.size()), text));
        made.back().translate = translate;
    }
    return made;
}

// The term items of a terms request: the JSON list after its count line.
json::Json termItemsOf(const RecordedRequest& request) {
    // The count line ends at the first newline; with no newline, find gives npos, npos + 1 wraps
    // to 0, and the whole user text is parsed.
    const std::string user = userOf(request);
    return json::parse(user.substr(user.find('\n') + 1));
}

// Answers every asked term with "T-" and the term.
Reply answerEveryTerm(const RecordedRequest& request) {
    // Echoing each asked term behind "T-" lets a test see which terms were asked; choose later
    // lowers that capital, so "zqaa" is stored as "t-zqaa".
    json::Json terms = json::Json::array();
    for (const auto& item : termItemsOf(request))
        terms.push_back({{"term", item["term"]}, {"translation", "T-" + item["term"].get<std::string>()}});
    return {200, completionBody(json::dump(json::Json{{"terms", terms}}))};
}

class TermChoice : public LoopbackJobTest {
  protected:
    // The language is set first so that the note filed under "nl" below is the one the job reads.
    TermChoice() : LoopbackJobTest(false, false) {
        job.language = "nl";
        // Dutch has no built-in notes: these are all its notes.
        m_notes.writeNote("nl", R"({"terms": {"file": "bestand", "display": "beeldscherm"},
                                    "keepCommonTerms": {"file": "file"}})");
    }

  private:
    // The folder lives as long as the fixture, so the note written in the constructor outlasts
    // every call that reads it.
    const test::TemporaryNotesFolder m_notes;
};

} // namespace

// Every row must be settled without the model: the check after the loop asserts that the server
// saw no request.
TEST_F(TermChoice, DecidesWhatItCanWithoutTheModel) {
    struct Case {
        std::string name;
        TermMap chosen;
        std::vector<AppManifest::Term> manifestGlossary;
        std::vector<AppManifest::Term> notesGlossary;
        std::vector<SourceString> strings;
        TermMap expected;
    };
    // Row one, traced. The manifest marks "Library" not to translate and the notes mark "Tag", so
    // both map to themselves even over a chosen word. "Sync" has no flag and keeps "Synchro".
    // "Mode" is neither chosen nor flagged false, so it is not added. In later rows the
    // keepCommonTerms entry for "file" wins over its "bestand" term. Four equal strings make
    // "Display" and "USB" key terms, which the notes or the abbreviation rule then answer.
    const std::vector<Case> cases{
        {"glossary terms marked not to translate stay English, whatever was chosen",
         {{"Library", "Bibliotheek"}, {"Sync", "Synchro"}},
         {{"Library", std::nullopt, false}},
         {{"Sync", std::nullopt, std::nullopt}, {"Mode", std::nullopt, true}, {"Tag", std::nullopt, false}},
         {},
         {{"Library", "Library"}, {"Sync", "Synchro"}, {"Tag", "Tag"}}},
        {"a note term chosen under another case is not added again",
         {{"File", "Dossier"}},
         {},
         {},
         strings({"Open Files…"}),
         {{"File", "Dossier"}}},
        {"a note term is found with a plural ending and in capitals",
         {},
         {},
         {},
         strings({"Open Files…", "FILE"}),
         {{"file", "file"}}},
        {"a note term only inside longer words is not found",
         {},
         {},
         {},
         strings({"Profile", "filename"}),
         {}},
        {"a note term in a string not to translate still counts",
         {},
         {},
         {},
         strings({"Show the display"}, false),
         {{"display", "beeldscherm"}}},
        {"a key term the language's notes fix is not asked for",
         {},
         {},
         {},
         strings({"Display", "Display", "Display", "Display"}),
         {{"display", "beeldscherm"}}},
        {"abbreviations among the key terms are kept as written",
         {},
         {},
         {},
         strings({"USB", "USB", "USB", "USB"}),
         {{"USB", "USB"}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The job is shared by every row, so each varied field is set again here; the fresh
        // manifest gives the glossary assignment below a value to write into.
        job.terms = row.chosen;
        job.app.manifest = AppManifest{};
        job.app.manifest->glossary = row.manifestGlossary;
        job.notes.glossary = row.notesGlossary;
        EXPECT_EQ(Terms::choose(row.strings, 60, job), row.expected);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(TermChoice, AsksForThirtyTermsAtATimeOneRequestAfterTheOther) {
    // 31 words, each in four strings, all key terms of the same weight.
    std::vector<std::string> texts;
    std::vector<std::string> words;
    // Builds "zqaa" to "zqaz" (26 words), then "zqba" to "zqbe" (5 more), stopping at 31. Each
    // word fills four strings, enough for a single word, so a chunk of thirty is followed by a
    // chunk of one.
    for (char second = 'a'; words.size() < 31; ++second)
        for (char third = 'a'; third <= 'z' && words.size() < 31; ++third)
            words.push_back(std::string("zq") + second + third);
    for (const std::string& word : words)
        texts.insert(texts.end(), 4, word);

    struct Case {
        std::string name;
        bool secondFails;
    };
    for (const Case& row : std::vector<Case>{{"both answered", false}, {"the second request fails", true}}) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        // Counts requests being handled at once; the peak stays at 1 only if the chunks go out one
        // after the other.
        std::atomic<int> inFlight = 0;
        std::atomic<int> most = 0;
        server.respond([&](const RecordedRequest& request) {
            most = std::max(most.load(), ++inFlight);
            // The second chunk is the only one with a single item, so it alone gets the 401 in the
            // failing row.
            Reply reply = row.secondFails && termItemsOf(request).size() == 1 ? Reply{401, "no"}
                                                                              : answerEveryTerm(request);
            --inFlight;
            return reply;
        });

        std::optional<TermMap> chosen;
        // A failed chunk makes choose throw ChatError, so no partial map comes back.
        if (row.secondFails)
            EXPECT_THROW(Terms::choose(strings(texts), 60, job), ChatError)
                << "no map, not even the first half";
        else
            chosen = Terms::choose(strings(texts), 60, job);

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(termItemsOf(requests[0]).size(), 30u);
        // With equal weights the greater key leads, so "zqbe", the greatest of the 31, opens the
        // first chunk and "zqaa", the smallest, is left for the second; only two of its four
        // strings are sent as examples.
        EXPECT_EQ(termItemsOf(requests[0])[0]["term"], "zqbe") << "equal weights: the greater text first";
        EXPECT_EQ(termItemsOf(requests[0])[0]["examples"], json::Json::array({"zqbe", "zqbe"}));
        EXPECT_EQ(termItemsOf(requests[1]),
                  json::parse(R"([{"term": "zqaa", "examples": ["zqaa", "zqaa"]}])"));
        EXPECT_EQ(most.load(), 1) << "chunks are sent one after the other";
        if (chosen) {
            EXPECT_EQ(chosen->size(), 31u);
            EXPECT_EQ(chosen->at("zqaa"), "t-zqaa");
        }
    }
}

TEST_F(TermChoice, ItemsCarryTheReferencesAndTheEvidenceRuleFollowsThem) {
    // Each table maps a term to its translations and those to per-platform numbers; "silent" knows
    // only "window", so it has nothing for "menu bar".
    SoftwareReference software;
    software.table = {{"menu bar", {{"Menubalk", {{"android", 5}}}}}};
    SoftwareReference silent;
    silent.table = {{"window", {{"Venster", {{"android", 5}}}}}};
    const AppleReference apple("nl", {{"menu bar", {{"Menubalk", 60}}}});

    struct Case {
        std::string name;
        std::optional<AppleReference> reference;
        std::optional<SoftwareReference> softwareReference;
        std::string item;
        bool rule7;
    };
    // rule7 is true only in the row whose item gains an "evidence" field, and the expected system
    // prompt is built with that flag. An Apple reference adds only an "os" field and leaves rule7
    // off.
    const std::vector<Case> cases{
        {"no references", std::nullopt, std::nullopt,
         R"({"term": "Menu Bar", "examples": ["Menu Bar", "Menu Bar"]})", false},
        {"macOS names the term", apple, std::nullopt,
         R"({"term": "Menu Bar", "examples": ["Menu Bar", "Menu Bar"], "os": "«Menubalk»"})", false},
        {"the reference software has nothing for it", std::nullopt, silent,
         R"({"term": "Menu Bar", "examples": ["Menu Bar", "Menu Bar"]})", false},
        {"evidence", std::nullopt, software,
         R"j({"term": "Menu Bar", "examples": ["Menu Bar", "Menu Bar"], "evidence": "«Menubalk» (Android 5)"})j",
         true},
    };
    // The model writes the term in lower case and pads the translation with spaces; the result is
    // keyed "menu bar" as written, with the translation trimmed and lowered.
    server.reply(
        {{200, completionBody(R"({"terms": [{"term": "menu bar", "translation": " Menubalk "}]})")}});
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        server.clearRequests();
        job.reference = row.reference;
        job.softwareReference = row.softwareReference;

        // Three strings are enough for a two-word phrase to become a key term.
        const TermMap chosen = Terms::choose(strings({"Menu Bar", "Menu Bar", "Menu Bar"}), 60, job);

        EXPECT_EQ(chosen, (TermMap{{"menu bar", "menubalk"}})) << "keyed as the model wrote the term";
        ASSERT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(termItemsOf(server.requests()[0]), json::Json::array({json::parse(row.item)}));
        EXPECT_EQ(server.requests()[0].json()["messages"][0]["content"],
                  Prompt::termsSystem(job.app, job.language, job.notes, job.style, row.rule7));
    }
}

TEST_F(TermChoice, ExamplesAreTheFirstTranslatableStringsThatUseTheTerm) {
    struct Case {
        std::string name;
        std::string term;
        std::vector<std::string> texts;
        std::vector<std::string> examples;
    };
    // Row one: "Hide" lacks the term, "The MENU BAR" and "Menu bars" match in any case and as a
    // plural, and the last "menu bar" is left out because two examples are already found. A hyphen
    // ends a word, so "bar-code" holds "bar" while "Toolbar" and "Barn" do not. "ë" and "ü" count
    // as letters, so "menuë" and "Menü" do not hold "menu".
    const std::vector<Case> cases{
        {"in any case, and in the plural",
         "menu bar",
         {"Hide", "The MENU BAR", "Menu bars", "menu bar"},
         {"The MENU BAR", "Menu bars"}},
        {"not inside a longer word", "bar", {"Toolbar", "Barn", "bar-code", "A bar"}, {"bar-code", "A bar"}},
        {"beside letters beyond ASCII", "menu", {"Öffne das menu", "menuë", "Menü"}, {"Öffne das menu"}},
        {"a term beyond ASCII", "Menü", {"Das MENÜ", "Menu", "Menüs"}, {"Das MENÜ", "Menüs"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Copies not to translate are placed first, so the expected examples show that they are
        // skipped even ahead of the others.
        std::vector<SourceString> given = strings(row.texts);
        std::vector<SourceString> untranslated = strings(row.texts, false);
        given.insert(given.begin(), untranslated.begin(), untranslated.end());
        EXPECT_EQ(Terms::termItem(row.term, given, job).examples, row.examples);
    }
}

// Terms::parse keeps only terms asked in the chunk whose translation is a non-blank string.
TEST(TermAnswers, TakeOnlyAskedTermsWithAWord) {
    const std::vector<Prompt::TermItem> chunk{{.term = "display"}, {.term = "Sync Mode"}};
    struct Case {
        std::string name;
        std::string answer;
        TermMap expected;
    };
    // "Display" is accepted for the asked "display" and keyed as the model wrote it; "Ecran" loses
    // its capital while "OSD" keeps its capitals. The last row is a bare array with no "terms"
    // object and is still read.
    const std::vector<Case> cases{
        {"trimmed, cleaned and without the label's capital",
         R"({"terms": [{"term": "Display", "translation": "  Ecran \n"}]})",
         {{"Display", "ecran"}}},
        {"names keep their capitals",
         R"({"terms": [{"term": "sync mode", "translation": "Mod OSD"}]})",
         {{"sync mode", "mod OSD"}}},
        {"a term not asked", R"({"terms": [{"term": "window", "translation": "Fereastră"}]})", {}},
        {"an empty translation", R"({"terms": [{"term": "display", "translation": " \n "}]})", {}},
        {"fields of the wrong kind",
         R"({"terms": [{"term": 3, "translation": "x"}, {"term": "display", "translation": 5}, {"term": "display"}]})",
         {}},
        {"no terms list", "I cannot help with that.", {}},
        {"a later answer for the same term replaces the earlier",
         R"([{"term": "display", "translation": "Ecran"}, {"term": "display", "translation": "Afișaj"}])",
         {{"display", "afișaj"}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TermMap result;
        // parse fills the map it is given, so a fresh map per row keeps the rows apart.
        Terms::parse(row.answer, chunk, "ro", result);
        EXPECT_EQ(result, row.expected);
    }
}

// Per the rows, the first letter is lowered for "Fișier", "Mod sincronizare" and "Écran
// d'accueil". Runs of capitals, a leading lower-case letter, a lone letter, "X Window", a first
// word followed by a tab and an empty text stay as given.
TEST(TermAnswers, LowercaseOnlyACapitalThatStartsALabel) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"Fișier", "fișier"},
        {"Mod sincronizare", "mod sincronizare"},
        {"Écran d'accueil", "écran d'accueil"},
        {"macOS", "macOS"},
        {"OSD", "OSD"},
        {"iPhone", "iPhone"},
        {"Wi-Fi", "Wi-Fi"},
        {"A", "A"},
        {"X Window", "X Window"},
        {"", ""},
        {"Mod\tNou", "Mod\tNou"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(Terms::lowercaseFirst(row.text), row.expected) << row.text;
    // lowercasedKeys lowers whole keys, so "OSD" becomes "osd", unlike lowercaseFirst; the keys
    // come back in the map's order.
    EXPECT_EQ(Terms::lowercasedKeys({{"Display", "x"}, {"OSD", "y"}}),
              (std::vector<std::string>{"display", "osd"}));
}
