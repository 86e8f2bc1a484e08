/*
 * Fixes, case by case, the message that Validation::problem returns for a translation answer, or
 * std::nullopt when it accepts the answer. An answer is either a single text or a map of plural
 * forms, judged against a SourceString and an optional language code. The helpers english, single
 * and forms build those inputs. Every expectation compares the whole message string, so any change
 * to Validation's wording must be made here too. Table-driven tests loop over rows and set
 * SCOPED_TRACE, so a failing row can be found by its answer.
 */
#include <gtest/gtest.h>

#include "engine/pipeline/Validation.h"
#include "engine/pipeline/ValidationLists.h"

using namespace orvel;
using Forms = Validation::PluralForms;
using Validation::problem;

namespace {

// Builds a source in the "Localizable" table whose key equals its text. plural stays empty unless
// a test passes the source's own forms, and with such forms the answer "Seite %d"/"Seiten %d" for
// Page %d is accepted.
SourceString english(std::string text, std::optional<Forms> plural = std::nullopt) {
    SourceString source;
    source.table = "Localizable";
    // The key is copied before text is moved from on the next line; in the other order the key
    // would hold a moved-from string. One test replaces this key afterwards.
    source.key = text;
    source.text = std::move(text);
    source.plural = std::move(plural);
    return source;
}

// Checks one text answer with no plural map and no language.
std::optional<std::string> single(const std::optional<std::string>& answer, const std::string& source) {
    return problem(answer, std::nullopt, english(source), std::nullopt);
}

// Checks a plural map alone. With no language, the tests expect the same rules as for en: only
// "other" is required, and "one" may drop the count.
std::optional<std::string> forms(const Forms& answer, const SourceString& source,
                                 std::optional<std::string_view> language = std::nullopt) {
    return problem(std::nullopt, answer, source, language);
}

// Messages shared by several tests; each must equal Validation's text character for character.
const std::string emptyProblem = "the translation is empty";
const std::string arrowProblem = "write only the translation, without the old text, an arrow or a comment";
const std::string percentProblem = "a literal percent sign must stay written as %% like in the source";
const std::string backslashProblem =
    "write every character as itself, without a backslash that the source does not have";

} // namespace

// Marker pairs are compared before emptiness, so a missing answer reports the lost ** instead of
// the empty message. Counts must match both ways: a backtick added where the source has none is
// refused, while ** may move to other words. In a plural map every form must keep the markers, so
// the "other" form without ** is refused.
TEST(ValidationMarkersAndArrow, MarkersAreCheckedBeforeEmptiness) {
    EXPECT_EQ(single(std::nullopt, "Save **all** files"),
              "keep every ** of the source, around the matching words");
    EXPECT_EQ(single("Alle Dateien sichern", "Use `git` here"),
              "keep every ` of the source, around the matching words");
    EXPECT_EQ(single("**Alle** `x", "**All** files"),
              "keep every ` of the source, around the matching words");
    EXPECT_EQ(single("Alle **Dateien** sichern", "Save **all** files"), std::nullopt);
    EXPECT_EQ(forms({{"one", "**%d** Datei"}, {"other", "%d Dateien"}}, english("**%d** files")),
              "keep every ** of the source, around the matching words");
}

// An arrow is refused only when the source has none. In a plural map, one form with an arrow is
// enough to refuse the whole answer.
TEST(ValidationMarkersAndArrow, ArrowOnlyWhereTheSourceHasNone) {
    EXPECT_EQ(single("Öffnen → Open", "Open"), arrowProblem);
    EXPECT_EQ(single("Weiter →", "Next →"), std::nullopt);
    EXPECT_EQ(forms({{"one", "%d Datei"}, {"other", "%d files → %d Dateien"}}, english("%d files")),
              arrowProblem);
}

// An empty forms map beside a text is ignored, and the text alone is judged; with neither a text
// nor forms, the answer is empty.
TEST(ValidationMarkersAndArrow, EmptyFormsBesideATextStillCheckTheText) {
    EXPECT_EQ(problem("Öffnen → Open", Forms{}, english("Open"), "de"), arrowProblem);
    EXPECT_EQ(problem("Öffnen", Forms{}, english("Open"), "de"), std::nullopt);
    EXPECT_EQ(problem(std::nullopt, Forms{}, english("Open"), "de"), emptyProblem);
    EXPECT_EQ(problem("Alle sichern", Forms{}, english("Save **all**"), "de"),
              "keep every ** of the source, around the matching words");
    // Without a text an empty map gives nothing to look for markers in.
    EXPECT_EQ(problem(std::nullopt, Forms{}, english("Save **all**"), "de"), emptyProblem);
}

// An answer shows nothing when it is missing, empty or made only of spaces and tabs. A line break
// alone counts as content and is accepted.
TEST(ValidationSingleText, EmptyMeansNothingShownButLineBreaks) {
    EXPECT_EQ(single(std::nullopt, "Open"), emptyProblem);
    EXPECT_EQ(single("", "Open"), emptyProblem);
    EXPECT_EQ(single(" \t  ", "Open"), emptyProblem);
    EXPECT_EQ(single("\n", "Open"), std::nullopt);
    // Spaces of every script, and characters drawn as nothing, show nothing either.
    EXPECT_EQ(single("\u200B", "Open"), emptyProblem);
    EXPECT_EQ(single("\u00A0", "Open"), emptyProblem);
    EXPECT_EQ(single("\u3000\u200B", "\u958B\u304F"), emptyProblem);
    EXPECT_EQ(single("\u3164", "Open"), emptyProblem);
    // An invisible character followed by a line break or by letters is not empty.
    EXPECT_EQ(single("\u200B\n", "Open"), std::nullopt);
    EXPECT_EQ(single("\u200B\u05E4\u05EA\u05D7", "Open"), std::nullopt);
    EXPECT_EQ(single("\u200C\u0628\u0627\u0632", "Open"), std::nullopt);
    // In a plural map, a form of only invisible characters counts as absent; here it leaves
    // "other" missing.
    EXPECT_EQ(forms({{"one", "%d Datei"}, {"other", "\u200B"}}, english("%d files")),
              "the plural forms need an \"other\" form");
    // The French message lists many, but only one is named missing, because many is not demanded.
    EXPECT_EQ(forms({{"one", "\u2060"}, {"other", "%d fichiers"}}, english("%d files"), "fr"),
              "the plural forms need one form for each of one (0, 1), many (1 000 000), other (2 and up); "
              "missing: one");
}

TEST(ValidationSingleText, RefusesBackslashesTheSourceHasNot) {
    struct Case {
        std::string source;
        std::string answer;
        bool accepted;
    };
    // In these literals a doubled backslash is one backslash, so the first row's answer writes
    // backslash-n where the source has a real line break. Refused rows add escapes the source
    // lacks, including before punctuation and after a %@ path step. Accepted rows show a backslash
    // quoted or bracketed as a character of its own, a trailing line continuation, escapes the
    // source itself writes, and a translated name after the source's %@ path step in any script.
    const std::vector<Case> cases{
        {"Line one\nLine two", "Zeile eins\\nZeile zwei", false},
        {"Open File", "Datei\\n\u00F6ffnen", false},
        {"Click OK", "Cliquez sur \\\"OK\\\"", false},
        {"Line one\nLine two", "1\u884C\u76EE\\\\n2\u884C\u76EE", false},
        {"Open \\\\server\\share", "\u041E\u0442\u043A\u0440\u044B\u0442\u044C \\\\\\\\server\\\\share",
         false},
        {"Coffee settings", "Param\\u00e8tres du caf\\u00e9", false},
        {"Name:\tValue", "\u0627\u0644\u0627\u0633\u0645:\\t\u0627\u0644\u0642\u064A\u0645\u0629", false},
        // A path of the source allows as many escapes of each kind as it has, not others.
        {"C:\\Users\\Me", "C:\\\\Benutzer", false},
        {"D:\\A\\B\\C", "Ouvrir \\\"D:\\A\\\"", false},
        // Each escape stands for itself, before punctuation too: a path's name does not cover a "\n".
        {"On/Off", "Ein\\/Aus", false},
        {"Visit https://example.com", "https:\\/\\/example.com \u0632\u0648\u0631\u0648\u0627", false},
        {"Press [Enter]", "Premi \\[Invio\\]", false},
        {"Size (MB)", "\u0420\u0430\u0437\u043C\u0435\u0440 \\(\u041C\u0411\\)", false},
        {"1. Open", "1\\. \u00D6ffnen", false},
        {"Moved to %@\\Overview\nand renamed", "Verschoben nach %@\\\u00DCbersicht\\nund umbenannt", false},
        {"Moved to %@\\Accounts\nand synced", "P\u0159esunuto do %@\\\u00DA\u010Dty\\na synchronizov\u00E1no",
         false},
        // A backslash standing as a character of its own is text.
        {"Trailing backslash", "末尾のバックスラッシュ (\\)", true},
        {"Backslash", "Rückschrägstrich (\\) oder \"\\\"", true},
        {"Backslash", "Обратна черта „\\“", true},
        {"Backslash", "barre oblique inversée «\\» ou '\\'", true},
        {"Usage: orvel FILE", "Використання: orvel \\\n  ФАЙЛ \\", true},
        // Backslashes that the source writes are the app's own.
        {"C:\\Users", "C:\\Benutzer", true},
        {"Type \\n for a new line", "Geben Sie \\n ein", true},
        {"Open \\\\server\\share", "\u05E4\u05EA\u05D7 \\\\server\\share", true},
        // A translated name of the source's path, in any script, and the source's escaped pairs apart.
        {"Saved to %@\\Documents", "\u5DF2\u5B58\u5230 %@\\\u6587\u6863", true},
        {"Saved to %@\\Documents", "\u05E0\u05E9\u05DE\u05E8 \u05D1 %@\\\u05DE\u05E1\u05DE\u05DB\u05D9\u05DD",
         true},
        {"Saved to %@\\Documents",
         "%@\\\u0926\u0938\u094D\u0924\u093E\u0935\u0947\u091C\u093C \u092E\u0947\u0902", true},
        {"Saved to %@\\Documents", "%@\\\u0E40\u0E2D\u0E01\u0E2A\u0E32\u0E23", true},
        {"Saved to %@\\Documents", "%@\\\uBB38\uC11C\uC5D0 \uC800\uC7A5\uB428", true},
        {"Saved to %@\\PDF Exports", "Gespeichert in %@\\PDF-Exporte", true},
        {"Saved to %@\\2024 Exports", "Gespeichert in %@\\2024-Exporte", true},
        {"Characters \\NNN by their code",
         "\u0421\u0438\u043C\u0432\u043E\u043B\u0438 \\\u041D\u041D\u041D \u0437\u0430 "
         "\u043A\u043E\u0434\u043E\u043C",
         true},
        {"Match \\{\\} or \\(\\)", "Trifft \\{ a \\} oder \\( b \\)", true},
        {"Write \\\"quoted\\\"", "Schreibe \\\u201Ezitiert\\\u201D", true},
        // After a lower-case escape, a word of another case or script follows a line break.
        {"Saved to %@\\Documents", "%@\\\u6587\u6863\\n\u05D4\u05D1\u05D0", false},
        {"Line one\nLine two", "\u0421\u0442\u0440\u043E\u043A\u0430\n\u0414\u0430\u043B\u0435\u0435", true},
    };
    // Each row expects either acceptance or exactly backslashProblem; no other message may come
    // from these answers.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.answer);
        EXPECT_EQ(single(row.answer, row.source),
                  row.accepted ? std::nullopt : std::optional<std::string>(backslashProblem));
    }
    // A form of a plural map is checked for added escapes the same way as a single text.
    EXPECT_EQ(forms({{"one", "%d Datei"}, {"other", "%d\\nDateien"}}, english("%d files")), backslashProblem);
}

// Variables written as {{}} and ${} are compared as a multiset: order is free, but spelling, count
// and presence must match.
TEST(ValidationSingleText, KeepsVariablesAsAMultiset) {
    const std::string source = "Hello {{name}}, ${count} new";
    // The message lists ${count} before {{name}}, not in the order the source has them.
    const std::string expected =
        "the translation must keep the variables ${count} {{name}} exactly as written";
    EXPECT_EQ(single("Hallo {{name}}, ${count} neu", source), std::nullopt);
    EXPECT_EQ(single("${count} neu, hallo {{name}}", source), std::nullopt);
    // {{Name}} differs from {{name}} only in case, and is refused.
    EXPECT_EQ(single("Hallo {{Name}}, ${count} neu", source), expected);
    EXPECT_EQ(single("Hallo {{name}}, neu", source), expected);
    // A second {{name}} is refused just as a missing one is.
    EXPECT_EQ(single("Hallo {{name}} {{name}}, ${count} neu", source), expected);
    // An added variable is accepted when the source has none.
    EXPECT_EQ(single("Hallo ${extra}", "Hello"), std::nullopt);
}

// Two messages are told apart. A placeholder of the same kind spelled differently, %lld for %d,
// gets the "write exactly" message. One lost, or of another kind such as %f for %d, gets the "keep
// exactly" message. Explicit positions that read the same arguments are accepted.
TEST(ValidationSingleText, KeepsPlaceholders) {
    EXPECT_EQ(single("%@ hat %lld Dateien", "%@ has %d files"),
              "write the placeholders exactly as in the source: %@ %d");
    EXPECT_EQ(single("%@ hat Dateien", "%@ has %d files"),
              "the translation must keep exactly the placeholders %@ %d");
    EXPECT_EQ(single("%@ hat %f Dateien", "%@ has %d files"),
              "the translation must keep exactly the placeholders %@ %d");
    EXPECT_EQ(single("%1$@ hat %2$d Dateien", "%@ has %d files"), std::nullopt);
    // The forms of a conversion that running text can take are placeholders where they stand apart.
    EXPECT_EQ(single("Rotert", "Rotated %.f\u00B0"),
              "the translation must keep exactly the placeholders %.f");
    EXPECT_EQ(single("Tage", "% d days"), "the translation must keep exactly the placeholders % d");
    EXPECT_EQ(single("Bytes", "%'d bytes"), "the translation must keep exactly the placeholders %'d");
}

TEST(ValidationSingleText, AddsNoPlaceholderWhereTheSourceHasNone) {
    struct Case {
        std::string source;
        std::string answer;
        bool accepted;
    };
    // Each refused row adds a conversion to a source without placeholders, even when it is glued
    // to a word or follows a digit. Each accepted row has a percent sign that is read as text: one
    // followed by a hyphen, a word suffix, digits, a space or nothing, or a non-ASCII percent
    // sign.
    const std::vector<Case> cases{
        {"Print Document", "طباعة %@", false},
        {"Done", "完了 %@", false},
        {"Print Document", "Dokument %@ drucken", false},
        {"Open", "%d ist 100%", false},
        {"Files", "%lld файлов", false},
        {"Open", "%1$@ öffnen", false},
        {"Show", "%#@files@ zeigen", false},
        {"Search", "חיפוש %s", false},
        {"Files", "%dファイル", false},
        {"Open file", "Открыть %sфайл", false},
        {"Half", "50 %@", false},
        {"Version", "Version 2 %1$@", false},
        {"Guaranteed", "Garantie %#@x@", false},
        {"Guaranteed", "%s-Garantie", false},
        {"Save 5%", "Économisez 5%s", false},
        {"Up to 5% off", "Bis zu 5%d Rabatt", false},
        {"50% done", "50%i erledigt", false},
        {"50% smaller", "50%lld más pequeño", false},
        {"50% done", "完了 50%d", false},
        {"Delete files", "Supprimer %sfichiers", false},
        {"Hours left", "Noch %dStunden", false},
        {"Files left", "Quedan %lldarchivos", false},
        {"Send", "K\u00FCld\u00E9s %dnak", false},
        {"Delete files", "%sDateien l\u00F6schen", false},
        // A percent sign in running text is no placeholder.
        {"50% off", "50%-os kedvezm\u00E9ny", true},
        {"10% of the files", "A f\u00E1jlok 10%-a", true},
        {"Charged to 100%", "100%-ig felt\u00F6ltve", true},
        {"Save 10%", "Takar\u00EDtson meg 10%-ot", true},
        {"Fully charged", "Zu 100%ig geladen", true},
        {"A 5% solution", "Eine 5%ige L\u00F6sung", true},
        {"Guaranteed", "100%-Garantie", true},
        {"Completely safe", "100 %-igt s\u00E4ker", true},
        {"Half off", "%50lik indirim", true},
        {"Discount", "20 % de remise", true},
        {"Safe", "100 % sûr", true},
        {"Half", "50 %", true},
        {"Half off", "%50 indirim", true},
        {"Half off", "خصم 50٪", true},
        {"Print Document", "Dokument drucken", true},
        {"Load 80%", "Laadi 80%-le", true},
        {"10% of the pages", "Orrien %10a", true},
        {"Invalid %-encoding in URI", "Ung\u00FCltige %-Kodierung in URI", true},
        {"Invalid %-encoding in URI", "Ongeldige %-codering in URI", true},
        {"Invalid %-encoding in URI",
         "URI \u306B\u4E0D\u6B63\u306A % "
         "\u30A8\u30F3\u30B3\u30FC\u30C7\u30A3\u30F3\u30B0\u304C\u3042\u308A\u307E\u3059",
         true},
    };
    // Every refused row reports the same message, with (none) standing for the empty placeholder
    // list.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.answer);
        EXPECT_EQ(single(row.answer, row.source),
                  row.accepted ? std::nullopt
                               : std::optional<std::string>(
                                     "the translation must keep exactly the placeholders (none)"));
    }
}

// The source text is made only of the substitutions %#@arg1@ and %#@arg2@, and the key itself is a
// format string. The answer may then read the key's arguments directly, or keep the substitutions.
// A changed %d, a lost argument or an added percent with digits is refused, and the message lists
// the substitutions.
TEST(ValidationSingleText, NamedSubstitutionsMayBeWrittenAsTheKeyPassesTheirArguments) {
    struct Case {
        std::string key;
        std::string answer;
        std::optional<std::string> problem;
    };
    const std::string keep = "the translation must keep exactly the placeholders %#@arg1@ %#@arg2@";
    const std::string format = "%lld apps installed, %lld failed";
    const std::vector<Case> cases{
        {format, "%lld alkalmaz\u00E1s telep\u00EDtve, %lld sikertelen", std::nullopt},
        {format, "%lld \u4EF6\u306E\u30A2\u30D7\u30EA\u3002%lld \u4EF6\u5931\u6557", std::nullopt},
        {format, "%#@arg1@, %#@arg2@", std::nullopt},
        {format, "%d alkalmaz\u00E1s, %lld sikertelen", keep},
        {format, "%lld alkalmaz\u00E1s", keep},
        {format, "%lld uygulama, %lld ba\u015Far\u0131s\u0131z, %100", keep},
        // A key that is no format string of its own tells nothing of the arguments.
        {"apps.installed", "%lld alkalmaz\u00E1s telep\u00EDtve, %lld sikertelen", keep},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.answer);
        // english sets the key to the text, so each row's key replaces it afterwards.
        SourceString source = english("%#@arg1@, %#@arg2@");
        source.key = row.key;
        EXPECT_EQ(problem(row.answer, std::nullopt, source, "hu"), row.problem);
    }
}

// Arguments without positions are read in order, so swapping %@ and %d reads each one with the
// wrong type. Positions 2$ and 1$ that restore the source's order are accepted; positions that
// keep the wrong order are refused.
TEST(ValidationSingleText, EveryArgumentKeepsItsType) {
    const std::string expected = "write the placeholders exactly as in the source: %@ %d";
    EXPECT_EQ(single("%d Dateien hat %@", "%@ has %d files"), expected);
    EXPECT_EQ(single("%2$d Dateien hat %1$@", "%@ has %d files"), std::nullopt);
    EXPECT_EQ(single("%1$d Dateien hat %2$@", "%@ has %d files"), expected);
    EXPECT_EQ(single("%2$@ von %1$@", "%@ of %@"), std::nullopt);
    // When the source numbers its arguments, the message spells them the source's way, as %1$@
    // %2$lld.
    EXPECT_EQ(single("%lld von %@", "%1$@ of %2$lld"),
              "write the placeholders exactly as in the source: %1$@ %2$lld");
}

// Width, zero padding, the plus and alternate flags, precision, star width and the choice between
// positional and ordered reading must all match. The expected message is rebuilt with
// placeholderList from each source.
TEST(ValidationSingleText, KeepsWhatChangesTheDigitsShownAndTheOrderOfTheArguments) {
    const std::vector<std::pair<std::string, std::string>> refused{
        {"%02d:%02d", "%d:%d"},
        {"%+d%%", "%d %%"},
        {"%.3f s", "%.2f \u0441"},
        {"%.1f GB free", "%f GB \u7A7A\u304D"},
        {"%#x", "0x%x"},
        {"%@ of %@", "%2$@ i\u00E7inde %@"},
        {"%*d", "%d"},
        {"%d", "%*d"},
        {"%*d", "%5d"},
        {"%-*s: %d", "%s: %d"},
        {"%.f\u00B0", "%.1f\u00B0"},
    };
    for (const auto& [source, answer] : refused)
        EXPECT_EQ(single(answer, source),
                  "write the placeholders exactly as in the source: " + Validation::placeholderList(source))
            << answer;
    // Alike: a precision left out is 0; grouping and the space flag only lay the number out.
    const std::vector<std::pair<std::string, std::string>> accepted{
        {"Rotated %.f\u00B0", "Rotert %.0f\u00B0"},
        {"requested file length %lu", "po\u017Eadovan\u00E1 d\u00E9lka souboru %'lu"},
        {"%1$s%2$'d peers", "%1$s%2$d \u0432\u0443\u0437\u043B\u0456\u0432"},
        {"The printer \u201C%s\u201D", "Tisk\u00E1rna \"% s\""},
    };
    // These pairs show that %.f equals %.0f. They also show that the grouping flag is ignored on
    // either the source's side or the answer's, and that the space flag is ignored in the answer.
    for (const auto& [source, answer] : accepted)
        EXPECT_EQ(single(answer, source), std::nullopt) << answer;
}

// A doubled %% is a literal sign. The answer may not drop the source's %%, nor hold more literal
// signs than the source, with lone and doubled signs counted alike: a source with one sign against
// an answer with two is refused.
TEST(ValidationSingleText, KeepsLiteralPercentSigns) {
    EXPECT_EQ(single("50 Prozent erledigt", "50%% done"), percentProblem);
    EXPECT_EQ(single("50 %% erledigt", "50%% done"), std::nullopt);
    EXPECT_EQ(single("50%% von %d, 100%", "50%% of %d"), percentProblem);
    EXPECT_EQ(single("%d von 100 %% und mehr %%", "%d of 100%%"), percentProblem);
    // Fewer lone signs than the source is no problem.
    EXPECT_EQ(single("%d Stück", "%d items, 100%"), std::nullopt);
    EXPECT_EQ(single("%d Stück, 100%", "%d items, 100%"), std::nullopt);
    // A lone sign of the source may be written doubled, as the format string needs it.
    EXPECT_EQ(single("Batterie 50%%, %@", "Battery 50%, %@"), std::nullopt);
    EXPECT_EQ(single("Batterie 50%%, %@ %%", "Battery 50%, %@"), percentProblem);
    // A "%%" source gets the placeholder checks although it has no placeholder.
    EXPECT_EQ(single("%@ zu 50%%", "50%% done"), "the translation must keep exactly the placeholders (none)");
    // It is a format string: a sign joined to a word must be doubled too.
    EXPECT_EQ(single("Eine 5%ige L\u00F6sung, 50%% Rabatt", "A 5%% solution, 50%% off"), percentProblem);
    EXPECT_EQ(single("50%%-os kedvezm\u00E9ny", "50%% off"), std::nullopt);
    // The Arabic and the full-width sign show the person what "%%" shows.
    EXPECT_EQ(single("%lld\u066A", "%lld%%"), std::nullopt);
    EXPECT_EQ(single("已完成 %d％", "%d%% done"), std::nullopt);
    // The Arabic sign is accepted inside plural forms too.
    EXPECT_EQ(forms({{"one", "%d٪ ملف"}, {"other", "%d٪ ملفات"}}, english("%d%% of files")), std::nullopt);
}

// A plural map is refused when the source reads no whole number, and %.1f counts as none. Page %d
// with two identical forms, and Chapter %2$lld with only "other", get a message of their own.
// Lower-case page %d with only "other", and a source that carries its own forms, are accepted.
TEST(ValidationPluralForms, RefusesFormsWhereThereIsNoCount) {
    EXPECT_EQ(forms({{"one", ""}, {"other", ""}}, english("Delete")),
              "the source has no whole-number placeholder, so it has no plural forms: answer one plain text");
    EXPECT_EQ(forms({{"one", "%.1f Tag"}, {"other", "%.1f Tage"}}, english("%.1f days")),
              "the source has no whole-number placeholder, so it has no plural forms: answer one plain text");
    const std::string nameProblem =
        "this is a name with a number, not a count: answer one plain text with no plural forms";
    EXPECT_EQ(forms({{"one", "Seite %d"}, {"other", "Seite %d"}}, english("Page %d")), nameProblem);
    EXPECT_EQ(forms({{"other", "Kapitel %2$lld"}}, english("Chapter %2$lld")), nameProblem);
    EXPECT_EQ(forms({{"other", "Seiten %d"}}, english("page %d")), std::nullopt);
    EXPECT_EQ(forms({{"one", "Seite %d"}, {"other", "Seiten %d"}},
                    english("Page %d", Forms{{"one", "Page %d"}, {"other", "Pages %d"}})),
              std::nullopt);
}

// Every map needs a non-empty "other", and beyond that the language decides. French, and fr-CA
// with it, require only one, not many. An empty form counts as missing. Without a language only
// "other" is required.
TEST(ValidationPluralForms, NeedsOtherAndTheLanguagesCategories) {
    const auto source = english("%d files");
    EXPECT_EQ(forms({{"one", "%d Datei"}}, source), "the plural forms need an \"other\" form");
    EXPECT_EQ(forms({{"one", "%d Datei"}, {"other", ""}}, source), "the plural forms need an \"other\" form");
    EXPECT_EQ(forms({{"one", "%d fichier"}, {"other", "%d fichiers"}}, source, "fr"), std::nullopt);
    EXPECT_EQ(forms({{"other", "%d fichiers"}}, source, "fr-CA"),
              "the plural forms need one form for each of one (0, 1), many (1 000 000), other (2 and up); "
              "missing: one");
    // Missing categories are named in the order of the message's list: few, then many.
    EXPECT_EQ(forms({{"one", "%d plik"}, {"few", ""}, {"other", "%d pliku"}}, source, "pl"),
              "the plural forms need one form for each of one (1), few (2–4, 22–24), many (0, 5–21, 25–31), "
              "other (fractions such as 1.5); missing: few, many");
    EXPECT_EQ(forms({{"other", "%d Dateien"}}, source), std::nullopt);
}

// A form may drop the count but not add one, and "other" must keep every placeholder. Variables
// are checked in each form, but a lost variable gets the same message as for a single text.
TEST(ValidationPluralForms, EveryFormKeepsVariablesAndPlaceholders) {
    const auto files = english("%d files");
    EXPECT_EQ(forms({{"one", "one file"}, {"other", "%d files"}}, files, "en"), std::nullopt);
    EXPECT_EQ(forms({{"one", "%d file %d"}, {"other", "%d files"}}, files, "en"),
              "the \"one\" form must keep the placeholders %d");
    EXPECT_EQ(forms({{"other", "%d"}}, english("%@ and %d")),
              "the \"other\" form must keep the placeholders %@ %d");
    EXPECT_EQ(forms({{"one", "1 Datei in {{dir}}"}, {"other", "%d Dateien in {{dir}}"}},
                    english("%d files in {{dir}}")),
              std::nullopt);
    EXPECT_EQ(forms({{"one", "1 Datei"}, {"other", "%d Dateien in {{dir}}"}}, english("%d files in {{dir}}")),
              "the translation must keep the variables {{dir}} exactly as written");
    // A lone percent sign in one form is refused when the source has none, as in a single text.
    EXPECT_EQ(forms({{"one", "%d Datei, 100%"}, {"other", "%d Dateien"}}, english("%d files")),
              percentProblem);
}

// A form that leaves out the count must still read the other arguments where they lie. "eine Datei
// in %@" for %d files in %@ would read the count as the object, so it needs %2$@. Only the first
// whole-number conversion is the count, every whole-number kind qualifies, and a kept count must
// keep its length modifier.
TEST(ValidationPluralForms, EveryFormReadsTheSourcesArgumentsInTheirKinds) {
    struct Case {
        std::string source;
        Forms answer;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"%@ has %d files", {{"one", "%@ hat eine Datei"}, {"other", "%@ hat %d Dateien"}}, true},
        {"%@ has %d files", {{"one", "%d Datei in %@"}, {"other", "%@ hat %d Dateien"}}, false},
        {"%@ has %d files", {{"one", "%2$d Datei in %1$@"}, {"other", "%@ hat %d Dateien"}}, true},
        {"%d files in %@", {{"one", "eine Datei in %@"}, {"other", "%d Dateien in %@"}}, false},
        {"%d files in %@", {{"one", "eine Datei in %2$@"}, {"other", "%d Dateien in %@"}}, true},
        {"%d files in %@", {{"one", "%d Datei in %@"}, {"other", "%d Dateien in %@"}}, true},
        // The count is the first number: only it may go.
        {"%d of %d files", {{"one", "%d von einer Datei"}, {"other", "%d von %d Dateien"}}, false},
        {"%d of %d files", {{"one", "eine von %2$d Dateien"}, {"other", "%d von %d Dateien"}}, true},
        {"%1$@ has %2$d files", {{"one", "%2$d Datei hat %1$@"}, {"other", "%1$@: %2$d Dateien"}}, true},
        {"%1$@ has %2$d files", {{"one", "%1$d Datei hat %2$@"}, {"other", "%1$@: %2$d Dateien"}}, false},
        // Every whole-number conversion is a count that a form of one number may leave out.
        {"%s: read %lu bytes", {{"one", "%s: ein Byte gelesen"}, {"other", "%s: %lu Bytes gelesen"}}, true},
        {"%zu entries", {{"one", "ein Eintrag"}, {"other", "%zu Eintr\u00E4ge"}}, true},
        {"%u of %@", {{"one", "einer von %2$@"}, {"other", "%u von %@"}}, true},
        {"%lu bytes", {{"one", "%lld Byte"}, {"other", "%lu Bytes"}}, false},
    };
    for (const Case& row : cases) {
        // The trace reads the "one" form with at, so each row must include that key.
        SCOPED_TRACE(row.source + " / " + row.answer.at("one"));
        const auto found = forms(row.answer, english(row.source));
        if (row.accepted)
            EXPECT_EQ(found, std::nullopt);
        else
            EXPECT_EQ(found, "the \"one\" form must keep the placeholders " +
                                 Validation::placeholderList(row.source));
    }
}

// Every form that writes a placeholder must spell it as the source does. A count written as %d,
// %ld or %i for %lld is refused, and so are a star width, a lost precision, or a positional count
// beside an unnumbered %@, whatever the language's categories.
TEST(ValidationPluralForms, EveryFormSpellsThePlaceholdersAsTheSource) {
    struct Case {
        std::string language;
        std::string source;
        Forms answer;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"de", "%lld files", {{"one", "eine Datei"}, {"other", "%d Dateien"}}, false},
        {"de", "%lld files", {{"one", "%d Datei"}, {"other", "%lld Dateien"}}, false},
        {"de", "%lld files", {{"one", "%*lld Datei"}, {"other", "%lld Dateien"}}, false},
        {"ru",
         "%@ has %lld files",
         {{"one", "У %@ %ld файл"},
          {"few", "У %@ %lld файла"},
          {"many", "У %@ %lld файлов"},
          {"other", "У %@ %lld файла"}},
         false},
        {"ar",
         "%1$@: %2$lld files",
         {{"zero", "%1$@: لا ملفات"},
          {"one", "%1$@: ملف واحد"},
          {"two", "%1$@: ملفان"},
          {"few", "%1$@: %2$lld ملفات"},
          {"many", "%1$@: %2$lld ملفًا"},
          {"other", "%1$@: %2$i ملف"}},
         false},
        {"de",
         "%lld files (%.1f GB)",
         {{"one", "%lld Datei (%.1f GB)"}, {"other", "%lld Dateien (%f GB)"}},
         false},
        {"tr",
         "%@ has %lld files",
         {{"one", "%2$lld dosya %@ i\u00E7inde"}, {"other", "%2$lld dosya %@ i\u00E7inde"}},
         false},
        {"de", "%lld files", {{"one", "eine Datei"}, {"other", "%lld Dateien"}}, true},
        {"ja", "%lld files", {{"other", "%lld 個のファイル"}}, true},
        {"ar",
         "%1$@: %2$lld files",
         {{"zero", "%1$@: لا ملفات"},
          {"one", "%1$@: ملف واحد"},
          {"two", "%1$@: ملفان"},
          {"few", "%1$@: %2$lld ملفات"},
          {"many", "%1$@: %2$lld ملفًا"},
          {"other", "%1$@: %2$lld ملف"}},
         true},
    };
    for (const Case& row : cases) {
        // The trace reads the "other" form, which every row includes.
        SCOPED_TRACE(row.language + " " + row.answer.at("other"));
        EXPECT_EQ(forms(row.answer, english(row.source), row.language),
                  row.accepted
                      ? std::nullopt
                      : std::optional<std::string>("write the placeholders exactly as in the source: " +
                                                   Validation::placeholderList(row.source)));
    }
}

// A form may omit the count only if its category stands for one number in that language; otherwise
// the message names the numbers the category covers, and "other" gets a fixed message. An unknown
// code such as xx, or no code, is read with "one" as 1 alone. A leading hyphen, as in -pl, still
// gets Polish rules.
TEST(ValidationPluralForms, OnlyAFormOfOneNumberMayLeaveOutTheCount) {
    struct Case {
        std::optional<std::string> language;
        Forms answer;
        std::optional<std::string> problem;
        // Most rows check %lld files; the Russian row with %@ overrides the source to show a
        // message that lists both placeholders.
        std::string source = "%lld files";
    };
    const std::string other = "the \"other\" form stands for every number without a form of its own, so it "
                              "must keep the placeholders %lld";
    // Builds the message for a category of several numbers. The numbers text must match
    // Validation's wording exactly, including the en dashes in ranges.
    const auto several = [](const std::string& category, const std::string& numbers) {
        return "the \"" + category + "\" form of this language stands for " + numbers +
               ", so it must keep the placeholders %lld";
    };
    const std::vector<Case> cases{
        // One and other: "one" is 1 alone, or also 0, or also 21 and 31.
        {"en", {{"one", "one file"}, {"other", "%lld files"}}, std::nullopt},
        {std::nullopt, {{"one", "one file"}, {"other", "%lld files"}}, std::nullopt},
        {"de", {{"one", "1 Datei"}, {"other", "%lld Dateien"}}, std::nullopt},
        {"de", {{"one", "%lld Datei"}, {"other", "Dateien"}}, other},
        {"de", {{"zero", "keine Dateien"}, {"one", "eine Datei"}, {"other", "%lld Dateien"}}, std::nullopt},
        {std::nullopt, {{"other", "files"}}, other},
        {"xx", {{"one", "one file"}, {"other", "%lld files"}}, std::nullopt},
        {"fr", {{"one", "un fichier"}, {"other", "%lld fichiers"}}, several("one", "0 and 1")},
        {"pt-BR", {{"one", "um arquivo"}, {"other", "%lld arquivos"}}, several("one", "0 and 1")},
        {"pt-PT", {{"one", "um ficheiro"}, {"other", "%lld ficheiros"}}, std::nullopt},
        {"fa", {{"one", "یک فایل"}, {"other", "%lld فایل"}}, several("one", "0 and 1")},
        {"hi", {{"one", "एक फ़ाइल"}, {"other", "%lld फ़ाइलें"}}, several("one", "0 and 1")},
        {"es", {{"one", "un archivo"}, {"other", "%lld archivos"}}, std::nullopt},
        {"es",
         {{"one", "un archivo"}, {"many", "millones de archivos"}, {"other", "%lld archivos"}},
         several("many", "1000000, 2000000, 3000000 and more")},
        // Only "other".
        {"ja", {{"other", "ファイル"}}, other},
        {"zh-Hans", {{"other", "1 个文件"}}, other},
        {"ja", {{"other", "%lld 個のファイル"}}, std::nullopt},
        // One, few, many, other.
        {"ru",
         {{"one", "один файл"}, {"few", "%lld файла"}, {"many", "%lld файлов"}, {"other", "%lld файла"}},
         several("one", "1, 21, 31 and more")},
        {"ru",
         {{"one", "%lld файл"}, {"few", "%lld файла"}, {"many", "файлов"}, {"other", "%lld файла"}},
         several("many", "0, 5–20, 25–30 and more")},
        {"ru",
         {{"one", "%lld файл"}, {"few", "%lld файла"}, {"many", "%lld файлов"}, {"other", "%lld файла"}},
         std::nullopt},
        {"pl",
         {{"one", "jeden plik"}, {"few", "%lld pliki"}, {"many", "%lld plików"}, {"other", "%lld pliku"}},
         std::nullopt},
        {"-pl",
         {{"one", "%lld plik"}, {"few", "pliki"}, {"many", "%lld plików"}, {"other", "%lld pliku"}},
         several("few", "2–4, 22–24, 32–34 and more")},
        {"ru",
         {{"one", "У %@ один файл"},
          {"few", "У %@ %lld файла"},
          {"many", "У %@ %lld файлов"},
          {"other", "У %@ %lld файла"}},
         "the \"one\" form of this language stands for 1, 21, 31 and more, so it must keep the placeholders "
         "%@ %lld",
         "%@ has %lld files"},
        // One, few, other.
        {"cs",
         {{"one", "jeden soubor"}, {"few", "soubory"}, {"other", "%lld souborů"}},
         several("few", "2–4")},
        {"hr",
         {{"one", "jedna datoteka"}, {"few", "%lld datoteke"}, {"other", "%lld datoteka"}},
         several("one", "1, 21, 31 and more")},
        // Zero, one, other.
        {"lv",
         {{"zero", "nav failu"}, {"one", "%lld fails"}, {"other", "%lld faili"}},
         several("zero", "0, 10–20, 30 and more")},
        // One, two, few, other.
        {"sl",
         {{"one", "%lld datoteka"},
          {"two", "dve datoteki"},
          {"few", "%lld datoteke"},
          {"other", "%lld datotek"}},
         several("two", "2, 102, 202 and more")},
        // One, two, other.
        {"he", {{"one", "קובץ אחד"}, {"two", "שני קבצים"}, {"other", "%lld קבצים"}}, std::nullopt},
        // One, two, few, many, other.
        {"ga",
         {{"one", "comhad amháin"},
          {"two", "dhá chomhad"},
          {"few", "trí chomhad"},
          {"many", "%lld gcomhad"},
          {"other", "%lld comhad"}},
         several("few", "3–6")},
        // All six: zero, one and two are single numbers, and in Welsh few and many are too.
        {"ar",
         {{"zero", "لا ملفات"},
          {"one", "ملف واحد"},
          {"two", "ملفان"},
          {"few", "%lld ملفات"},
          {"many", "%lld ملفًا"},
          {"other", "%lld ملف"}},
         std::nullopt},
        {"ar",
         {{"zero", "%lld"},
          {"one", "%lld"},
          {"two", "%lld"},
          {"few", "ملفات"},
          {"many", "%lld"},
          {"other", "%lld"}},
         several("few", "3–10, 103–110, 203–210 and more")},
        {"cy",
         {{"zero", "dim ffeiliau"},
          {"one", "un ffeil"},
          {"two", "dwy ffeil"},
          {"few", "tair ffeil"},
          {"many", "chwe ffeil"},
          {"other", "%lld ffeil"}},
         std::nullopt},
    };
    for (const Case& row : cases) {
        // begin() gives the map's first entry, which only tells rows apart in the trace; value_or
        // labels rows without a language.
        SCOPED_TRACE(row.language.value_or("(no language)") + " / " + row.answer.begin()->second);
        // The optional language is passed as it stands, so rows with nullopt check the default
        // rules.
        EXPECT_EQ(forms(row.answer, english(row.source), row.language), row.problem);
    }
}
