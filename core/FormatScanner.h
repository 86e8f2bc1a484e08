#pragma once
// What the answer checks read of a text, of the English and of a translation alike: its placeholders,
// the escapes that its backslashes start, and the percent signs of its running text. Comparing what
// two scans give is the whole check; no rule reads one side differently from the other. Pure
// functions; safe on any thread.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatSpecifier.h"

namespace orvel {

struct ScannedPlaceholder {
    FormatSpecifier specifier;
    // What changes the digits shown: the flags "0", "+" and "#" and the precision (".2"), so "%02d"
    // gives "0" and shows "05" where "%d" shows "5". A width or a left alignment only lays out a column.
    std::string digits;
    // Spelled as a percent sign that stands before a number with a case ending joined to it (Basque
    // "%10a"): a placeholder in the English, the language's sign in an answer whose English has none.
    bool mayBeSignBeforeNumber = false;
};

struct Escape {
    std::string sequence; // the backslash and exactly what it escapes: "\n", "\/", "\\", "\u00e9"
    std::size_t offset;   // of the backslash, in bytes
    // The backslash stands before a word of any script ("\Notes", "\文档", "\2024-Exporte"), as it
    // starts a name in a path.
    bool beginsName = false;
};

struct ScannedText {
    std::vector<ScannedPlaceholder> placeholders; // in text order
    std::vector<Escape> escapes;                  // in text order
    std::size_t doubledSigns = 0;                 // each "%%"
    std::size_t runningSigns = 0;                 // each "%" of running text
};

namespace FormatScanner {

// The text read on its own, as an English source is.
ScannedText scan(std::string_view text);

// The escapes of a text alone, as `scan` gives them.
std::vector<Escape> escapes(std::string_view text);

// An answer read beside the scan of its English: a "%10a" where the English holds no placeholder of
// its conversion is the language's percent sign before a number; beside a "%s", "%5s" is a placeholder
// laid out in a column of its own.
ScannedText scan(std::string_view answer, const ScannedText& source);

// The escapes of the answer that the source's escapes do not account for, in text order: each of the
// source's escapes accounts for one written alike, and then each of its names in a path for one name
// of the answer, in order, as a translator may translate the folder names of a path.
std::vector<Escape> unmatchedEscapes(const std::vector<Escape>& answer, const std::vector<Escape>& source);

} // namespace FormatScanner
} // namespace orvel
