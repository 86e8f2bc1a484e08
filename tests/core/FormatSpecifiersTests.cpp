/*
 * Checks how FormatSpecifiers::parse finds printf-style and named placeholders, with their raw
 * text, position, type and byte range, and how typeClass, signature, countArgument and
 * countValueType are derived from those results. It also checks that FormatSpecifier equality and
 * hashing take the range into account. The last test runs FormatScanner::scan over running text,
 * where a percent sign may be plain text rather than a placeholder.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/FormatScanner.h"
#include "core/FormatSpecifiers.h"

using namespace orvel;

namespace {
// Keeps only the raw text of each specifier, so a test can compare texts; an empty result means
// nothing was found.
std::vector<std::string> raws(std::string_view text) {
    std::vector<std::string> out;
    for (const auto& s : FormatSpecifiers::parse(text))
        out.push_back(s.raw);
    return out;
}
} // namespace

TEST(FormatSpecifiers, PercentPairsAndLonePercentsAreText) {
    EXPECT_TRUE(raws("100%% sure").empty());
    EXPECT_TRUE(raws("%%d").empty());
    // The leading pair is an escaped percent, so the specifier starts at byte 2; the range {2, 4}
    // ends past the "d", at bytes 2 and 3.
    auto three = FormatSpecifiers::parse("%%%d");
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0].raw, "%d");
    EXPECT_EQ(three[0].range, (regex::Range{2, 4}));
    // parse alone finds nothing for a space after the percent, while the scanner cases below
    // accept "% d" inside running text.
    EXPECT_TRUE(raws("% d").empty());
    EXPECT_TRUE(raws("50%").empty());
    EXPECT_TRUE(raws("%\u0301d").empty()); // a percent sign carrying a combining mark
}

TEST(FormatSpecifiers, PositionsTypesAndRanges) {
    auto s = FormatSpecifiers::parse("Hello %5$@!");
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].raw, "%5$@");
    EXPECT_EQ(s[0].position, 5);
    EXPECT_EQ(s[0].type, "@");

    // A named placeholder keeps its whole "#@name@" as its type, with or without a position before
    // it.
    auto named = FormatSpecifiers::parse("%#@count@ and %1$#@files@");
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].type, "#@count@");
    EXPECT_FALSE(named[0].position);
    EXPECT_EQ(named[1].type, "#@files@");
    EXPECT_EQ(named[1].position, 1);

    // Flags, width and precision stay in raw but not in type, which keeps the length modifier and
    // conversion: "%-8.3lf" gives "lf".
    auto flags = FormatSpecifiers::parse("%-8.3lf %05d %.*f %#x %12d %hhu %lld");
    std::vector<std::string> types;
    for (const auto& f : flags)
        types.push_back(f.type);
    EXPECT_EQ(types, (std::vector<std::string>{"lf", "d", "f", "x", "d", "hhu", "lld"}));
    EXPECT_EQ(flags[0].raw, "%-8.3lf");
    EXPECT_FALSE(flags[4].position);
}

TEST(FormatSpecifiers, OddInputs) {
    // An empty name still yields a specifier "%#@"; the trailing "@" is left as text.
    auto empty = FormatSpecifiers::parse("%#@@");
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].raw, "%#@");
    EXPECT_EQ(empty[0].type, "#@");

    // A position too large to hold is dropped, but the specifier is still found.
    auto huge = FormatSpecifiers::parse("%99999999999999999999$d");
    ASSERT_EQ(huge.size(), 1u);
    EXPECT_FALSE(huge[0].position);

    // Ranges are byte offsets into UTF-8.
    auto accented = FormatSpecifiers::parse("\u00E9t\u00E9 %@");
    // Each of the two accented letters takes 2 bytes, so 2+1+2+1 puts "%@" at bytes 6 to 8.
    ASSERT_EQ(accented.size(), 1u);
    EXPECT_EQ(accented[0].range, (regex::Range{6, 8}));
}

TEST(FormatSpecifiers, ClassesAndSignatures) {
    // Length modifiers fold into one class: "lld" and "D" are int, "lu" is uint; x and X stay
    // apart, names pass through and empty stays empty.
    EXPECT_EQ(FormatSpecifiers::typeClass("lld"), "int");
    EXPECT_EQ(FormatSpecifiers::typeClass("D"), "int");
    EXPECT_EQ(FormatSpecifiers::typeClass("lu"), "uint");
    EXPECT_EQ(FormatSpecifiers::typeClass("x"), "hexx");
    EXPECT_EQ(FormatSpecifiers::typeClass("X"), "hexX");
    EXPECT_EQ(FormatSpecifiers::typeClass("Lf"), "float");
    EXPECT_EQ(FormatSpecifiers::typeClass("#@count@"), "#@count@");
    EXPECT_EQ(FormatSpecifiers::typeClass(""), "");
    // Signatures follow argument position, not order in the text, so the reordered "%2$ld: %1$@"
    // matches.
    EXPECT_EQ(FormatSpecifiers::signature("%1$@ has %2$d"), FormatSpecifiers::signature("%2$ld: %1$@"));
    EXPECT_EQ(FormatSpecifiers::signature("%1$@ has %2$d"), (std::vector<std::string>{"@", "int"}));
    EXPECT_NE(FormatSpecifiers::signature("%@"), FormatSpecifiers::signature("%s"));
}

TEST(FormatSpecifiers, CountPlaceholder) {
    // The result is the 1-based argument index of the whole-number placeholder; "%c" and "%D" give
    // none, and with positions the given number counts.
    EXPECT_EQ(FormatSpecifiers::countArgument("%@ has %d files"), 2);
    EXPECT_EQ(FormatSpecifiers::countValueType("%@ has %lu files"), "lu");
    EXPECT_FALSE(FormatSpecifiers::countArgument("%c items"));
    EXPECT_FALSE(FormatSpecifiers::countArgument("%D items"));
    EXPECT_EQ(FormatSpecifiers::countArgument("%2$d %1$@"), 2);
    EXPECT_EQ(FormatSpecifiers::countValueType("%2$d %1$@"), "d");
    EXPECT_FALSE(FormatSpecifiers::countValueType("no placeholders"));
}

TEST(FormatSpecifiers, EqualityIncludesTheRange) {
    // The two "%d" differ only by range, so they are unequal and both stay in the set, while a
    // second parse of the same text gives an equal first specifier.
    auto twice = FormatSpecifiers::parse("%d and %d");
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_NE(twice[0], twice[1]);
    std::unordered_set<FormatSpecifier> set(twice.begin(), twice.end());
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(twice[0], FormatSpecifiers::parse("%d and %d")[0]);
    EXPECT_TRUE(twice[0].isWholeNumber());
    EXPECT_FALSE(FormatSpecifier{}.isWholeNumber());
}

TEST(FormatScanner, PercentSignsOfRunningTextAreNoPlaceholders) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"50%-os kedvezm\u00E9ny", {}},
        {"Eine 5%ige L\u00F6sung", {}},
        {"100\u00A0%-igt s\u00E4ker", {}},
        {"%50lik indirim", {}},
        {"Laadi 80%-le", {}},
        // What apps write as placeholders, where no number precedes them, or in any case.
        {"%@ und %d", {"%@", "%d"}},
        {"\u30D5\u30A1\u30A4\u30EB%d\u500B", {"%d"}},
        {"%s\u0444\u0430\u0439\u043B", {"%s"}},
        {"5 %@ und 7%1$d, 9 %#@files@", {"%@", "%1$d", "%#@files@"}},
        {"%-8s", {"%-8s"}},
        {"%-d Tage", {"%-d"}},
        {"%-e %b", {"%-e"}},
        // A conversion glued to a word without a number is a placeholder the app would fill or show.
        {"Supprimer %sfichiers", {"%s"}},
        {"Noch %dStunden", {"%d"}},
        {"Quedan %lldarchivos", {"%lld"}},
        {"K\u00FCld\u00E9s %dnak", {"%d"}},
        // A conversion that ends its word is a placeholder after a number too.
        {"\u00C9conomisez 5%s", {"%s"}},
        {"Bis zu 5%d Rabatt", {"%d"}},
        {"50%lld m\u00E1s peque\u00F1o", {"%lld"}},
        {"\u0421\u043A\u0438\u0434\u043A\u0430 5 %i", {"%i"}},
        // A space or an apostrophe flag, or a precision without digits, apart from numbers and words.
        {"Rotated %.f\u00B0 and %'lu bytes in % d days", {"%.f", "%'lu", "% d"}},
        {"%1$s%2$'d peers", {"%1$s", "%2$'d"}},
        {"50 % de remise, 90 % d\u2019espace, 5%.", {}},
        {"% done, %d% x, %d% %", {"%d", "%d"}},
    };
    // The text is streamed into the failure message so a failing case shows which one it was.
    for (const auto& [text, expected] : cases) {
        std::vector<std::string> found;
        for (const auto& placeholder : FormatScanner::scan(text).placeholders)
            found.push_back(placeholder.specifier.raw);
        EXPECT_EQ(found, expected) << text;
    }
}
