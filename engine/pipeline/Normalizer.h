#pragma once
// Clean-up of model answers and language codes before they are used: a translation is brought in line
// with its English source and with the typography of its language before it is checked and stored.
// Pure functions; safe on any thread.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::Normalizer {

using Forms = std::map<std::string, std::string>;

// The characters that end a sentence or a label.
const std::set<std::string, std::less<>>& sentenceEnds();

// Base language codes whose translations never get a period added.
const std::set<std::string, std::less<>>& noFinalPeriod();

// The translation cleaned against its source for the language: markers removed, escapes the model
// doubled undone, Romanian comma-below letters, ellipsis and percent signs written as the source writes
// them, the language's quotation marks, a colon where the source ends with one, the final period
// aligned with the source, and exactly the source's outer white space.
std::string normalize(std::string_view text, std::string_view source, std::string_view language);

// Told of each step of `normalize` that changed the text, with the text before and after it, so that
// what the clean-up does to sound translations can be measured.
using StepObserver =
    std::function<void(std::string_view step, std::string_view before, std::string_view after)>;
std::string normalize(std::string_view text, std::string_view source, std::string_view language,
                      const StepObserver& observer);

// Every plural form cleaned against the same source; the categories are kept.
Forms normalize(const Forms& forms, std::string_view source, std::string_view language);

// The escapes of a model that answers with a string literal undone, so that no backslash reaches the
// screen: "\u00e9" read as the character it names wherever the source does not hold that escape as
// text, and an escape of a line break, a tab, a backslash or ASCII punctuation ("\n", "\/", "\*")
// undone where the source holds that character and never the escape, unless the source's own escapes
// account for it ("%@\notes" for "%@\Notes" begins a name of the source's path and stays).
std::string escapes(std::string_view text, std::string_view source);

// Literal percent signs written as the source writes them: single when the source is plain text or
// writes one single, doubled when every literal percent sign of the source is doubled.
std::string percentSigns(std::string_view text, std::string_view source);

// Double-quoted passages of the text given the language's marks, when the source quotes with double
// quotation marks and the text does not already use both marks. Quotations holding code are kept, and
// a text that quotes with other guillemets than the notes' (German »…«, Swiss «…») is left as written.
std::string quotes(std::string_view text, std::string_view source, std::string_view open,
                   std::string_view close);

// The final period of a trimmed text aligned with its trimmed source: added where the source ends a
// sentence with one, removed where the source ends without punctuation (abbreviations keep theirs).
std::string trailingPunctuation(std::string_view text, std::string_view source, std::string_view baseCode);

// The non-empty parts of a language code, split at every "-" and "_"; a code made only of separators
// has none.
std::vector<std::string> codeParts(std::string_view code);

// The words of a text: maximal runs of letters, digits and the apostrophes "'" and "’".
std::vector<std::string> words(std::string_view text);

} // namespace orvel::Normalizer
