/*
 * Tests for Normalizer, which cleans a translated answer against its source string and a language
 * code. It restores the source's outer white space, adds or drops a closing colon or period,
 * spells ellipses, percent signs and quotation marks the way the source and language do, writes
 * Romanian comma-below letters, strips markers and undoes escapes. The helpers codeParts, words,
 * percentSigns and quotes are checked directly. normalize is checked through the NormalizerTest
 * fixture, whose notes folder supplies the quotation marks per language. One test checks that a
 * second pass changes nothing.
 */
#include <gtest/gtest.h>

#include "../model/TemporaryNotesFolder.h"
#include "core/Markers.h"
#include "engine/pipeline/Normalizer.h"

using namespace orvel;
using Parts = std::vector<std::string>;

namespace {

// Every test sees only the built-in notes (and the note files it writes itself).
class NormalizerTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each TEST_F, so every test gets a fresh folder.
    // ReadsQuotationMarksFromANoteFileForTheWholeCode is the only test that writes a note into it.
    test::TemporaryNotesFolder notesFolder;
};

// Forwards to the single-string overload; the plural-forms overload is called directly in
// CleansEveryPluralFormAgainstTheSameSource.
std::string normalized(std::string_view text, std::string_view source, std::string_view language) {
    return Normalizer::normalize(text, source, language);
}

// An answer for the language and the text it is cleaned into.
struct Case {
    // Codes come in mixed spellings across the cases, such as "de-CH", "ro-RO" or "AR_eg".
    std::string_view language;
    std::string_view source;
    std::string_view answer;
    std::string_view expected;
};

} // namespace

// '-' and '_' count as the same separator, so "zh_Hant-HK" gives three parts in their original
// order.
TEST(NormalizerCodeParts, SplitsAtEveryDashAndUnderscore) {
    EXPECT_EQ(Normalizer::codeParts("de"), (Parts{"de"}));
    EXPECT_EQ(Normalizer::codeParts("de-CH"), (Parts{"de", "CH"}));
    EXPECT_EQ(Normalizer::codeParts("zh_Hant-HK"), (Parts{"zh", "Hant", "HK"}));
    EXPECT_EQ(Normalizer::codeParts("a-b_c-d_e-f"), (Parts{"a", "b", "c", "d", "e", "f"}));
}

// Runs of separators produce no empty parts. An input made only of separators gives an empty
// vector, not one empty string.
TEST(NormalizerCodeParts, DropsEmptyParts) {
    EXPECT_EQ(Normalizer::codeParts("--pt__BR-"), (Parts{"pt", "BR"}));
    EXPECT_EQ(Normalizer::codeParts("_x"), (Parts{"x"}));
    EXPECT_TRUE(Normalizer::codeParts("").empty());
    EXPECT_TRUE(Normalizer::codeParts("-").empty());
    EXPECT_TRUE(Normalizer::codeParts("_-_").empty());
}

// Case is not folded ("Ro" stays "Ro"). '.' and '/' are not separators, so "sr.Latn/x" comes back
// whole.
TEST(NormalizerCodeParts, KeepsOtherCharactersAsTheyAre) {
    EXPECT_EQ(Normalizer::codeParts("Ro-md"), (Parts{"Ro", "md"}));
    EXPECT_EQ(Normalizer::codeParts("sr.Latn/x"), (Parts{"sr.Latn/x"}));
}

// Both the curly and the straight apostrophe stay inside a word. The vulgar fraction in "3½" stays
// with its digit. The no-break space U+00A0 separates words, and an unbroken CJK run comes back as
// one word.
TEST(NormalizerWords, SplitsAtEverythingButLettersDigitsAndApostrophes) {
    EXPECT_EQ(Normalizer::words("don\u2019t stop-now"), (Parts{"don\u2019t", "stop", "now"}));
    EXPECT_EQ(Normalizer::words("  it's 3\u00BD files, (x2)!"), (Parts{"it's", "3\u00BD", "files", "x2"}));
    EXPECT_EQ(Normalizer::words("Gr\u00FC\u00DFe\u00A0\u65E5\u672C\u8A9E"),
              (Parts{"Gr\u00FC\u00DFe", "\u65E5\u672C\u8A9E"}));
    // A combining accent stays with its letter.
    EXPECT_EQ(Normalizer::words("cafe\u0301-bar"), (Parts{"cafe\u0301", "bar"}));
    // Text made only of dashes, dots and spaces has no words at all.
    EXPECT_TRUE(Normalizer::words(" \u2014 ... ").empty());
    EXPECT_TRUE(Normalizer::words("").empty());
}

// The answer's own outer white space is dropped and the source's is put in its place. For example,
// " Bonjour\n\n" with source "\nHello\t" becomes "\nBonjour\t". An empty answer with source " Name
// " becomes two spaces: the source's leading space plus its trailing one.
TEST_F(NormalizerTest, RestoresExactlyTheOuterWhiteSpaceOfTheSource) {
    EXPECT_EQ(normalized("Nom", "  Name  ", "fr"), "  Nom  ");
    EXPECT_EQ(normalized(" Bonjour\n\n", "\nHello\t", "fr"), "\nBonjour\t");
    EXPECT_EQ(normalized("\u00A0Hallo ", "Hello", "de"), "Hallo");
    EXPECT_EQ(normalized("", " Name ", "de"), "  ");
}

// When the source is only white space, it is written once, before the text, and not once on each
// side. So "x" with source "\t" gives "\tx".
TEST_F(NormalizerTest, ASourceOfOnlyWhiteSpaceIsNotCarriedTwice) {
    EXPECT_EQ(normalized(" ", " ", "de"), " ");
    EXPECT_EQ(normalized("", "\n\n", "fr"), "\n\n");
    EXPECT_EQ(normalized("x", "\t", "en"), "\tx");
}

// A colon is added when the source ends with one and the answer ends in a letter. The colon goes
// before the restored trailing space, so "Name " with source " Name: " gives " Name: ".
TEST_F(NormalizerTest, AddsTheColonOfALabel) {
    EXPECT_EQ(normalized("Enregistrer", "Save:", "fr"), "Enregistrer:");
    EXPECT_EQ(normalized("Name ", " Name: ", "de"), " Name: ");
    // Punctuation of its own, and colons already there, are kept.
    EXPECT_EQ(normalized("Enregistrer ?", "Save:", "fr"), "Enregistrer ?");
    // The French narrow no-break space before a colon is kept. A fullwidth colon counts as the
    // colon, and so does a closing parenthesis.
    EXPECT_EQ(normalized("Enregistrer\u202F:", "Save:", "fr"), "Enregistrer\u202F:");
    EXPECT_EQ(normalized("\u540D\u524D\uFF1A", "Name:", "ja"), "\u540D\u524D\uFF1A");
    EXPECT_EQ(normalized("Name (optional)", "Name:", "en"), "Name (optional)");
    // An empty answer stays empty: no colon is added to nothing.
    EXPECT_EQ(normalized("", "Name:", "de"), "");
    EXPECT_EQ(normalized("Nume", "Name", "ro"), "Nume");
    // Hindi and Bengali labels write the visarga for a colon.
    EXPECT_EQ(normalized("\u0932\u0947\u0916\u0915\u0903", "Author:", "hi"),
              "\u0932\u0947\u0916\u0915\u0903");
    EXPECT_EQ(normalized("\u09B2\u09C7\u0996\u0995\u0983", "Author:", "bn"),
              "\u09B2\u09C7\u0996\u0995\u0983");
}

// A period is added when the source ends with one. A closing guillemet, ')' or '%' at the end of
// the answer does not stop it, and the period goes after that mark.
TEST_F(NormalizerTest, AddsTheFinalPeriodOfASentence) {
    EXPECT_EQ(normalized("Datei \u00F6ffnen", "Open File.", "de"), "Datei \u00F6ffnen.");
    EXPECT_EQ(normalized("Deschide fi\u0219ierul", "Open the file.", "ro-RO"), "Deschide fi\u0219ierul.");
    EXPECT_EQ(normalized("Version 2", "Version 2.", "en"), "Version 2.");
    EXPECT_EQ(normalized("Ouvrir \u00AB\u202Fa\u202F\u00BB", "Open a.", "fr"),
              "Ouvrir \u00AB\u202Fa\u202F\u00BB.");
    EXPECT_EQ(normalized("Voir (1)", "See (1).", "fr"), "Voir (1).");
    EXPECT_EQ(normalized("Mit 50%", "With 50%.", "de"), "Mit 50%.");
    // A decomposed accent is still a letter at the end.
    EXPECT_EQ(normalized("Fini l'e\u0301te\u0301", "Summer is over.", "fr"), "Fini l'e\u0301te\u0301.");
}

// No period is added for Japanese, Simplified Chinese or Arabic. The Arabic case is written
// "AR_eg", in capitals with an underscore.
TEST_F(NormalizerTest, AddsNoPeriodWhereItDoesNotBelong) {
    EXPECT_EQ(normalized("\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u304F", "Open File.", "ja"),
              "\u30D5\u30A1\u30A4\u30EB\u3092\u958B\u304F");
    EXPECT_EQ(normalized("\u6253\u5F00\u6587\u4EF6", "Open File.", "zh-Hans"), "\u6253\u5F00\u6587\u4EF6");
    EXPECT_EQ(normalized("\u0641\u062A\u062D", "Open.", "AR_eg"), "\u0641\u062A\u062D");
    // The text already ends its sentence, or ends with a sign that takes no period.
    EXPECT_EQ(normalized("Datei \u00F6ffnen!", "Open File.", "de"), "Datei \u00F6ffnen!");
    EXPECT_EQ(normalized("\u0915\u094D\u092F\u093E \u0939\u0948\u0964", "What.", "mr"),
              "\u0915\u094D\u092F\u093E \u0939\u0948\u0964");
    // A trailing dash counts as a sign that takes no period.
    EXPECT_EQ(normalized("Laden -", "Loading.", "de"), "Laden -");
    // The last sentence already ended inside the parentheses ("xem."), so nothing is added after
    // ')'. Compare "Voir (1)" above, which does get a period.
    EXPECT_EQ(normalized("G\u00F5 sai. (G\u00F5 ? \u0111\u1EC3 xem.)", "Invalid. Type ? for help.", "vi"),
              "G\u00F5 sai. (G\u00F5 ? \u0111\u1EC3 xem.)");
    // A source ending with three periods is an ellipsis, not a sentence end.
    EXPECT_EQ(normalized("Laden", "Loading...", "de"), "Laden");
}

// A period the source lacks is removed, and so is any white space after it that the source also
// lacks.
TEST_F(NormalizerTest, RemovesAPeriodTheSourceDoesNotHave) {
    EXPECT_EQ(normalized("Ouvrir le fichier.", "Open File", "fr"), "Ouvrir le fichier");
    EXPECT_EQ(normalized("Version 2.", "Version 2", "de"), "Version 2");
    EXPECT_EQ(normalized("Datei \u00F6ffnen. ", "Open File", "de"), "Datei \u00F6ffnen");
}

// Abbreviations such as "etc.", "p.ex." and "Nr." keep their period. So do runs of two dots and a
// lone ".".
TEST_F(NormalizerTest, KeepsPeriodsOfAbbreviationsAndEllipses) {
    EXPECT_EQ(normalized("Ouvrir etc.", "Open File", "fr"), "Ouvrir etc.");
    EXPECT_EQ(normalized("voir p.ex.", "see for example", "fr"), "voir p.ex.");
    EXPECT_EQ(normalized("Bitte warten..", "Please wait", "de"), "Bitte warten..");
    EXPECT_EQ(normalized("Nr.", "No", "de"), "Nr.");
    EXPECT_EQ(normalized(".", "Dot", "de"), ".");
    // The source ends with another sentence end, or ends its sentence inside a mark: the period stays.
    EXPECT_EQ(normalized("Datei \u00F6ffnen.", "Open File?", "de"), "Datei \u00F6ffnen.");
    EXPECT_EQ(normalized("Von \u00BB%s\u00AB genutzt.", "In use by \"%s.\"", "de"),
              "Von \u00BB%s\u00AB genutzt.");
    EXPECT_EQ(normalized("Siehe unten.", "(See below.)", "de"), "Siehe unten.");
}

// Three dots become '…' only when the source writes '…' and never "...". A source that mixes both
// spellings, or uses only "...", leaves the answer's dots alone.
TEST_F(NormalizerTest, WritesTheEllipsisAsTheSourceDoes) {
    EXPECT_EQ(normalized("Enregistrer...", "Save\u2026", "fr"), "Enregistrer\u2026");
    EXPECT_EQ(normalized("... und ...", "\u2026 and \u2026", "de"), "\u2026 und \u2026");
    EXPECT_EQ(normalized("Enregistrer...", "Save\u2026 or ...", "fr"), "Enregistrer...");
    EXPECT_EQ(normalized("Enregistrer...", "Save...", "fr"), "Enregistrer...");
}

// The answer follows the source's escaping of '%'. A source with "%%" gets single signs doubled, a
// source with single literal signs gets doubled ones halved, and placeholders such as "%d" and
// "%1$@" are never touched.
TEST_F(NormalizerTest, WritesPercentSignsAsTheSourceDoes) {
    EXPECT_EQ(normalized("Remise de 50%", "50%% off", "fr"), "Remise de 50%%");
    EXPECT_EQ(normalized("Remise de 50%%", "Discount 50%", "fr"), "Remise de 50%");
    EXPECT_EQ(normalized("fait \u00E0 %d%", "%d%% done", "fr"), "fait \u00E0 %d%%");
    EXPECT_EQ(normalized("%1$@ zu 50% fertig", "%1$@ is 50%% done", "de"), "%1$@ zu 50%% fertig");
}

// Placeholders such as "%lld", "%#@files@" and "%@" are kept, existing "%%" pairs are kept, and
// the Arabic percent sign U+066A is not a '%'. For example, "% %d" against "%d%%" gives "%% %d",
// where only the bare sign is doubled.
TEST(NormalizerPercentSigns, DoublesLiteralSignsButNotPlaceholders) {
    EXPECT_EQ(Normalizer::percentSigns("%lld %% %#@files@ 100%", "%lld files"), "%lld %% %#@files@ 100%%");
    EXPECT_EQ(Normalizer::percentSigns("% %d", "%d%%"), "%% %d");
    EXPECT_EQ(Normalizer::percentSigns("%%%d", "%%%d"), "%%%d");
    EXPECT_EQ(Normalizer::percentSigns("\u0645\u0646 %@ \u066A %", "%@ %%"), "\u0645\u0646 %@ \u066A %%");
    // A combining mark on the placeholder's last character stays in the text.
    EXPECT_EQ(Normalizer::percentSigns("%d\u0301 50%", "%d%% done"), "%d\u0301 50%%");
    EXPECT_EQ(Normalizer::percentSigns("%lld\u0308\u0301%", "%d%%"), "%lld\u0308\u0301%%");
}

// A source that writes at least one literal sign single, even next to a "%%" elsewhere, leaves the
// text exactly as written.
TEST(NormalizerPercentSigns, KeepsTheTextWhenTheSourceWritesASingleSign) {
    EXPECT_EQ(Normalizer::percentSigns("%d%% fertig", "%d% done"), "%d%% fertig");
    EXPECT_EQ(Normalizer::percentSigns("50 % von %@", "50% of %@ and 10%%"), "50 % von %@");
    // A "%" carrying a combining mark is no percent sign, as the placeholder parser sees it.
    EXPECT_EQ(Normalizer::percentSigns("%d% x%\u0301", "%d%% x%\u0301"), "%d%% x%\u0301");
}

TEST(NormalizerPercentSigns, DoublesSignsJoinedToWordsWhereTheSourceHasNoPlaceholder) {
    // A sign glued to the letters of a word ("5%ige", "50%-os", " %-igt") is read as running text
    // and doubled, even where "%i" or "%-" could start a placeholder.
    EXPECT_EQ(Normalizer::percentSigns("Eine 5%ige L\u00F6sung", "A 5%% solution"),
              "Eine 5%%ige L\u00F6sung");
    EXPECT_EQ(Normalizer::percentSigns("50%-os kedvezm\u00E9ny", "50%% off"), "50%%-os kedvezm\u00E9ny");
    EXPECT_EQ(Normalizer::percentSigns("100 %-igt", "100%% safe"), "100 %%-igt");
    // What is still a placeholder is kept for the check to refuse, after a number too.
    EXPECT_EQ(Normalizer::percentSigns("%@ zu 50%", "50%% done"), "%@ zu 50%%");
    EXPECT_EQ(Normalizer::percentSigns("Économisez 5%s", "Save 5%%"), "Économisez 5%s");
    EXPECT_EQ(Normalizer::percentSigns("Скидка 50%lld", "50%% off"), "Скидка 50%lld");
    // A source's sign is read as an answer's: "%-encoding" is running text, not a placeholder.
    EXPECT_EQ(Normalizer::percentSigns("Ung\u00FCltige %-Kodierung", "Invalid %-encoding"),
              "Ung\u00FCltige %-Kodierung");
}

// Each "%%" becomes "%" when the source never doubles a sign, so "%%%" becomes "%%": one pair
// halved, the odd sign kept.
TEST(NormalizerPercentSigns, TurnsDoubledSignsSingleWhenTheSourceIsPlainText) {
    EXPECT_EQ(Normalizer::percentSigns("100%% und %%%", "100% and more"), "100% und %%");
    EXPECT_EQ(Normalizer::percentSigns("ohne", "no signs"), "ohne");
    // Unless the single sign would begin a placeholder that the source has not.
    EXPECT_EQ(Normalizer::percentSigns("100%% und bis zu 50%%e", "100% and up to 50%"),
              "100% und bis zu 50%%e");
    EXPECT_EQ(Normalizer::percentSigns("%%d Tage", "Days"), "%%d Tage");
}

// quotes takes the opening and closing marks explicitly. Straight, English curly and German
// low-high pairs all become those marks. Spaces just inside the marks are trimmed, so "“ OK ”"
// becomes "«OK»".
TEST(NormalizerQuotes, GivesQuotationsTheLanguagesMarks) {
    const auto french = [](std::string_view text, std::string_view source) {
        return Normalizer::quotes(text, source, "\u00AB", "\u00BB");
    };
    const std::string_view source = "Click \u201COK\u201D to continue";
    EXPECT_EQ(french("Cliquez sur \u201COK\u201D pour continuer", source),
              "Cliquez sur \u00ABOK\u00BB pour continuer");
    EXPECT_EQ(french("Cliquez sur \u201C OK \u201D", source), "Cliquez sur \u00ABOK\u00BB");
    EXPECT_EQ(french("\"Un\" ou \u201EDeux\u201C", "\"One\" or \"Two\""),
              "\u00ABUn\u00BB ou \u00ABDeux\u00BB");
}

// Quotations are judged one by one. In one string, "“~/a”" keeps its marks while "“B”" is
// converted.
TEST(NormalizerQuotes, LeavesCodeAndTextsThatNeedNoChange) {
    const auto french = [](std::string_view text, std::string_view source) {
        return Normalizer::quotes(text, source, "\u00AB", "\u00BB");
    };
    EXPECT_EQ(french("Tapez \u201C{name}\u201D", "Type \u201C{name}\u201D"), "Tapez \u201C{name}\u201D");
    EXPECT_EQ(french("Ouvrir \u201C~/a\u201D et \u201CB\u201D", "Open \"~/a\" and \"B\""),
              "Ouvrir \u201C~/a\u201D et \u00ABB\u00BB");
    // The source does not quote with double marks.
    EXPECT_EQ(french("Cliquez sur \u201COK\u201D", "Click \u2018OK\u2019"), "Cliquez sur \u201COK\u201D");
    // The text uses the language's marks already.
    EXPECT_EQ(french("\u00ABA\u00BB et \u201CB\u201D", "\"A\" and \"B\""), "\u00ABA\u00BB et \u201CB\u201D");
    // A quotation does not run over a line break.
    EXPECT_EQ(french("\u201CA\nB\u201D", "\"A\nB\""), "\u201CA\nB\u201D");
}

// An empty opening or closing mark leaves the quotation as it is, instead of writing it with no
// marks.
TEST(NormalizerQuotes, MarksMissingFromTheNotesDoNotStripTheQuotation) {
    EXPECT_EQ(Normalizer::quotes("Cliquez \u201COK\u201D", "Click \"OK\"", "", "\u00BB"),
              "Cliquez \u201COK\u201D");
    EXPECT_EQ(Normalizer::quotes("Cliquez \u201COK\u201D", "Click \"OK\"", "\u00AB", ""),
              "Cliquez \u201COK\u201D");
}

// The marks come from the notes for the language: "de-AT" gets German marks, French gets narrow
// no-break spaces inside its guillemets, and English keeps its curly pair. The period is added
// too, since the source ends with one.
TEST_F(NormalizerTest, UsesTheQuotationMarksOfTheLanguageNotes) {
    const std::string_view source = "Click \u201COK\u201D to continue.";
    EXPECT_EQ(normalized("Klicke auf \u201COK\u201D, um fortzufahren", source, "de-AT"),
              "Klicke auf \u201EOK\u201C, um fortzufahren.");
    EXPECT_EQ(normalized("Cliquez sur \u201COK\u201D pour continuer", source, "fr"),
              "Cliquez sur \u00AB\u202FOK\u202F\u00BB pour continuer.");
    EXPECT_EQ(normalized("Face\u021Bi clic pe \"OK\" pentru a continua", source, "ro"),
              "Face\u021Bi clic pe \u201EOK\u201D pentru a continua.");
    EXPECT_EQ(normalized("Click \u201COK\u201D to continue", source, "en"),
              "Click \u201COK\u201D to continue.");
    // Marks already right stay as they are.
    EXPECT_EQ(normalized("Klicke \u201EOK\u201C", "Click \"OK\"", "de"), "Klicke \u201EOK\u201C");
}

TEST_F(NormalizerTest, QuotesOnlyBetweenMarksThatFaceEachOther) {
    // Each row is language, source, answer and expected output. An answer already quoted in a
    // style of its language is left unchanged, while English-style quotes beside it are still
    // converted.
    const std::vector<Case> cases{
        // Quoted in a style of the language already: left as written.
        {"de", "The file \u201C%@\u201D couldn\u2019t be opened with \u201C%@\u201D.",
         "Die Datei \u00BB%@\u00AB konnte nicht mit \u00BB%@\u00AB ge\u00F6ffnet werden.",
         "Die Datei \u00BB%@\u00AB konnte nicht mit \u00BB%@\u00AB ge\u00F6ffnet werden."},
        {"de", "Keys \"%@\", \"%@\" and \"%@\"", "Tasten \u00BB%@\u00AB, \u00BB%@\u00AB und \u00BB%@\u00AB",
         "Tasten \u00BB%@\u00AB, \u00BB%@\u00AB und \u00BB%@\u00AB"},
        {"de-CH", "Open \u201CA\u201D and \"B\"", "\u00ABA\u00BB und \"B\" \u00F6ffnen",
         "\u00ABA\u00BB und \"B\" \u00F6ffnen"},
        // A mark named in running text is no quotation.
        {"fr", "The character \" is not allowed",
         "Le caract\u00E8re \u00AB \" \u00BB n\u2019est pas autoris\u00E9",
         "Le caract\u00E8re \u00AB \" \u00BB n\u2019est pas autoris\u00E9"},
        // English quotes still become the language's.
        {"de", "\"A\" or \"B\"", "\"A\" oder \u201CB\u201D", "\u201EA\u201C oder \u201EB\u201C"},
        {"fr", "\"A\" or \"B\"", "\u201EA\u201C ou \u00AB B \u00BB",
         "\u00AB\u202FA\u202F\u00BB ou \u00AB\u202FB\u202F\u00BB"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(normalized(row.answer, row.source, row.language), row.expected) << row.answer;
}

// The note applies to the bare code "nl" and supplies a single low-9 opening mark with a left
// single closing mark.
TEST_F(NormalizerTest, ReadsQuotationMarksFromANoteFileForTheWholeCode) {
    notesFolder.writeNote("nl", R"({"quotes": {"open": "\u201A", "close": "\u2018"}})");
    EXPECT_EQ(normalized("Klik op \"OK\"", "Click \"OK\"", "nl"), "Klik op \u201AOK\u2018");
}

// Cedilla ş, ţ, Ş and Ţ become the comma-below letters for any code whose first part is "ro",
// whatever its case or separator ("ro-RO", "RO_md"). French and Turkish keep the cedilla, and ă is
// never changed.
TEST_F(NormalizerTest, WritesRomanianCommaBelowLetters) {
    const std::string_view cedillas = "Set\u0103ri \u015Fi op\u0163iuni \u015E\u0162";
    const std::string_view commas = "Set\u0103ri \u0219i op\u021Biuni \u0218\u021A";
    EXPECT_EQ(normalized(cedillas, "Settings and options", "ro"), commas);
    EXPECT_EQ(normalized(cedillas, "Settings and options", "ro-RO"), commas);
    EXPECT_EQ(normalized(cedillas, "Settings and options", "RO_md"), commas);
    EXPECT_EQ(normalized(cedillas, "Settings and options", "fr"), cedillas);
    EXPECT_EQ(normalized("Ba\u015Fla", "Start", "tr"), "Ba\u015Fla");
}

// Both encoded markers are removed before the period check, so the cleaned text ends in a letter
// and gets its period.
TEST_F(NormalizerTest, RemovesInvisibleMarkers) {
    const std::string marked = "Datei " + Markers::encode(42) + "\u00F6ffnen" + Markers::encode(7);
    EXPECT_EQ(normalized(marked, "Open File.", "de"), "Datei \u00F6ffnen.");
}

// Each row is run twice; the second pass must return the first pass's output. The rows mix
// ellipsis with colon, spaced quotes, percent signs, period removal, cedillas and a source that is
// only white space.
TEST_F(NormalizerTest, CleanedTextsStayAsTheyAre) {
    const std::vector<std::array<std::string_view, 3>> cases = {
        {"Enregistrer...", "  Save\u2026: ", "fr"},
        {"Cliquez sur \u201C OK \u201D", "Click \"OK\".", "fr"},
        {"fait \u00E0 %d% .", "%d%% done", "fr"},
        {"Ouvrir le fichier.", "Open File", "fr"},
        {"Datei \u00F6ffnen", "Open \"File\".", "de-CH"},
        {"Set\u0103ri \u015Fi", "Settings:", "ro"},
        {"Klik", "\n", "nl"},
    };
    for (const auto& [text, source, language] : cases) {
        const std::string once = normalized(text, source, language);
        EXPECT_EQ(normalized(once, source, language), once) << text;
    }
}

// An escape such as "\\n", "\\t", "\\\"", "\\\\" or a backslash before punctuation is undone only
// when the source holds the real character. In the Russian row the trailing "\\n" becomes a
// newline and is then dropped as outer white space the source lacks.
TEST_F(NormalizerTest, UndoesEscapesOnlyWhereTheSourceHoldsTheCharacter) {
    const std::vector<Case> cases{
        {"de", "Line one\nLine two", "Zeile eins\\nZeile zwei", "Zeile eins\nZeile zwei"},
        {"ja", "Line one\nLine two", "1行目\\n2行目", "1行目\n2行目"},
        {"ar", "Name:\tValue", "الاسم:\\tالقيمة", "الاسم:\tالقيمة"},
        {"en-GB", "Click \"OK\"", "Click \\\"OK\\\"", "Click \"OK\""},
        {"de", "C:\\Users", "C:\\\\Benutzer", "C:\\Benutzer"},
        {"ru", "Two\nlines", "Две\\nстроки\\n", "Две\nстроки"},
        // The source writes the escape itself, or never the character: the answer keeps what it wrote.
        {"de", "Type \\n for a new line", "Geben Sie \\n ein", "Geben Sie \\n ein"},
        {"fr", "One line", "Une\\nligne", "Une\\nligne"},
        {"he", "Path C:\\Temp\nNext", "נתיב C:\\\\Temp\\nהבא", "נתיב C:\\Temp\nהבא"},
        {"de", "Tab\there and \\t", "Tab\\thier", "Tab\\thier"},
        // A backslash whose letter begins a word where the source's path has one begins a name.
        {"fr", "Saved to:\n%@\\Notes", "Enregistré dans :\n%@\\notes", "Enregistré dans :\n%@\\notes"},
        {"es", "Name:\tValue in %@\\Tables", "Nombre:\tValor en %@\\tablas", "Nombre:\tValor en %@\\tablas"},
        {"de", "Name:\tValue in %@\\Tables", "Name:\\tWert in %@\\tabellen", "Name:\tWert in %@\\tabellen"},
        {"fr", "Name:\tIn %@\\Downloads", "Nom :\\tDans %@\\téléchargements",
         "Nom :\tDans %@\\téléchargements"},
        {"ru", "Saved to:\n%@\\Notes", "Сохранено:\\n%@\\notes", "Сохранено:\n%@\\notes"},
        // A name of the path accounts for one backslash only: the next one is an escape.
        {"de", "Moved to %@\\Overview\nand renamed", "Verschoben nach %@\\\u00DCbersicht\\nund umbenannt",
         "Verschoben nach %@\\\u00DCbersicht\nund umbenannt"},
        {"fr", "Moved to %@\\Drafts\nfor later", "D\u00E9plac\u00E9 vers %@\\\u00C9bauches\\npour plus tard",
         "D\u00E9plac\u00E9 vers %@\\\u00C9bauches\npour plus tard"},
        // A backslash before punctuation is an escape too, undone where the source holds the character.
        {"de", "On/Off", "Ein\\/Aus", "Ein/Aus"},
        {"ar", "Visit https://example.com", "\u0632\u0648\u0631\u0648\u0627 https:\\/\\/example.com",
         "\u0632\u0648\u0631\u0648\u0627 https://example.com"},
        {"it", "Press [Enter]", "Premi \\[Invio\\]", "Premi [Invio]"},
        {"ru", "Size (MB)", "\u0420\u0430\u0437\u043C\u0435\u0440 \\(\u041C\u0411\\)",
         "\u0420\u0430\u0437\u043C\u0435\u0440 (\u041C\u0411)"},
        {"fr", "Step 1. Open", "\u00C9tape 1\\. Ouvrir", "\u00C9tape 1. Ouvrir"},
        // A "\u" escape names its character, unless the source writes that escape itself.
        {"fr", "Coffee settings", "Param\\u00e8tres du caf\\u00e9", "Param\u00E8tres du caf\u00E9"},
        {"de", "Open File", "Datei \\u00F6ffnen", "Datei \u00F6ffnen"},
        {"ru", "Settings", "\\u041d\\u0430\\u0441\\u0442\\u0440\\u043e\\u0439\\u043a\\u0438",
         "\u041D\u0430\u0441\u0442\u0440\u043E\u0439\u043A\u0438"},
        {"ja", "OK", "\\u300cOK\\u300d", "\u300COK\u300D"},
        {"de", "Smile", "L\\u00e4cheln \\ud83d\\ude00", "L\u00E4cheln \U0001F600"},
        {"de", "Type \\u00e9 for \u00E9", "Tippe \\u00e9 f\u00FCr \u00E9", "Tippe \\u00e9 f\u00FCr \u00E9"},
        // Escapes of control characters, lone surrogates and escaped backslashes stay for the check.
        {"de", "Next", "Weiter\\u0000", "Weiter\\u0000"},
        {"de", "Smile", "L\u00E4cheln \\ud83d", "L\u00E4cheln \\ud83d"},
        {"de", "Coffee", "Kaf\\\\u00e9", "Kaf\\\\u00e9"},
    };
    for (const Case& row : cases)
        EXPECT_EQ(normalized(row.answer, row.source, row.language), row.expected) << row.answer;
}

// Each plural form is cleaned on its own against one source. "..." becomes '…', cedillas become
// commas, and the leading space of "other" goes. An empty Forms map gives an empty result.
TEST_F(NormalizerTest, CleansEveryPluralFormAgainstTheSameSource) {
    const Normalizer::Forms forms = {
        {"one", "%d fi\u015Fier..."}, {"few", "%d fi\u0219iere"}, {"other", " %d de fi\u015Fiere."}};
    const Normalizer::Forms expected = {
        {"one", "%d fi\u0219ier\u2026"}, {"few", "%d fi\u0219iere"}, {"other", "%d de fi\u0219iere."}};
    EXPECT_EQ(Normalizer::normalize(forms, "%d files\u2026", "ro"), expected);
    EXPECT_TRUE(Normalizer::normalize(Normalizer::Forms{}, "%d files", "ro").empty());
}

// Bytes that are not valid UTF-8 pass through unchanged, and no period is appended after them. In
// the second row the '%' before the stray byte is still doubled to match the source's "%%".
TEST_F(NormalizerTest, KeepsBytesThatAreNotUtf8) {
    EXPECT_EQ(normalized("Datei \xFF\xFE", "Open \xC3 file.", "de"), "Datei \xFF\xFE");
    EXPECT_EQ(normalized("50%\xFF", "50%% \xE2\x80", "fr"), "50%%\xFF");
}
