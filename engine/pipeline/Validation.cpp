#include "engine/pipeline/Validation.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/FormatScanner.h"
#include "core/FormatSpecifiers.h"
#include "core/Regex.h"
#include "core/RegexCache.h"
#include "core/TextPieces.h"
#include "core/Unicode.h"
#include "engine/model/PluralExamples.h"
#include "engine/pipeline/ValidationBackslashes.h"
#include "engine/pipeline/ValidationCount.h"
#include "engine/pipeline/ValidationLists.h"
#include "engine/pipeline/VariableMasking.h"

namespace orvel::Validation {
namespace {

using Problem = std::optional<std::string>;

constexpr std::string_view arrow = "→";
// An upper-case word and one integer placeholder, such as a page or chapter label.
constexpr std::string_view nameWithNumberPattern = R"(^\p{Lu}\p{L}*\s+%(?:\d\$)?l{0,2}d$)";

// The number of pieces that splitting at every non-overlapping occurrence of `separator` gives.
std::size_t pieceCount(std::string_view text, std::string_view separator) {
    std::size_t pieces = 1;
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, at + separator.size()))
        ++pieces;
    return pieces;
}

// The percent signs that a format string shows: each "%%", and the signs of scripts that write their
// own ("%lld٪" in Arabic, "％" full width), which show the person the same sign as "%%" does.
std::size_t shownPercentSigns(std::string_view text) {
    std::size_t signs = 0;
    for (const std::string_view sign : {"%%", "\u066A", "\uFF05"})
        signs += pieceCount(text, sign) - 1;
    return signs;
}

std::vector<std::string> sourceVariables(std::string_view text) {
    return variables(text, VariableMasking::variablePattern);
}

std::string variablesSentence(const std::vector<std::string>& expected) {
    return "the translation must keep the variables " + text::joined(expected, " ") + " exactly as written";
}

bool isLineBreak(char32_t scalar) {
    return (scalar >= U'\n' && scalar <= U'\r') || scalar == U'\u0085' || scalar == U'\u2028' ||
           scalar == U'\u2029';
}

// Only spaces, tabs and characters drawn as nothing (U+200B, U+FEFF, U+2060): the app would show a blank.
// A line break is kept as an answer: a source may be one.
bool showsNothing(std::string_view text) {
    std::size_t offset = 0;
    char32_t scalar;
    while (text::nextScalar(text, offset, scalar))
        if (isLineBreak(scalar) || !(text::isWhitespace(scalar) || text::isDefaultIgnorable(scalar)))
            return false;
    return true;
}

using Arguments = std::vector<std::pair<std::int64_t, std::string>>;

// Each placeholder's argument number (its explicit position, else the next in turn) with what
// `spelling` gives of it, sorted.
template <typename Spelling> Arguments arguments(const ScannedText& text, Spelling spelling) {
    Arguments found;
    std::int64_t next = 0;
    for (const auto& placeholder : text.placeholders) {
        const auto& specifier = placeholder.specifier;
        found.emplace_back(specifier.position ? *specifier.position : ++next, spelling(placeholder));
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The type of each argument with what changes its digits: "%02d" shows "05" where "%d" shows "5".
Arguments argumentTypes(const ScannedText& text) {
    return arguments(text, [](const ScannedPlaceholder& placeholder) {
        return placeholder.specifier.type + (placeholder.digits.empty() ? "" : " " + placeholder.digits);
    });
}

// Each placeholder's argument number with its type class: what the app passes in, whatever the spelling.
Arguments argumentClasses(const ScannedText& text) {
    return arguments(text, [](const ScannedPlaceholder& placeholder) {
        return FormatSpecifiers::typeClass(placeholder.specifier.type);
    });
}

std::vector<std::string> sortedTypes(const ScannedText& text, std::string (*spelling)(std::string_view)) {
    std::vector<std::string> types;
    for (const auto& placeholder : text.placeholders)
        types.push_back(spelling(placeholder.specifier.type));
    std::sort(types.begin(), types.end());
    return types;
}

// The type classes of all placeholders, sorted ascending: equal for texts with the same placeholders.
std::vector<std::string> signature(const ScannedText& text) {
    return sortedTypes(text, FormatSpecifiers::typeClass);
}

// The `type` of each placeholder, sorted ascending: "%d" and "%lld" differ here.
std::vector<std::string> placeholderTypes(const ScannedText& text) {
    return sortedTypes(text, [](std::string_view type) { return std::string(type); });
}

// A positional placeholder beside a plain one: the plain one's argument is not defined.
bool mixesPositions(const ScannedText& text) {
    const auto positional = [](const ScannedPlaceholder& placeholder) {
        return placeholder.specifier.position.has_value();
    };
    return std::any_of(text.placeholders.begin(), text.placeholders.end(), positional) &&
           !std::all_of(text.placeholders.begin(), text.placeholders.end(), positional);
}

// The argument number of the count, the first whole-number placeholder, numbered as `arguments` does.
std::optional<std::int64_t> countArgument(const ScannedText& text) {
    std::int64_t next = 0;
    for (const auto& placeholder : text.placeholders) {
        const auto& specifier = placeholder.specifier;
        const std::int64_t argument = specifier.position ? *specifier.position : ++next;
        if (specifier.isWholeNumber())
            return argument;
    }
    return std::nullopt;
}

// Whether a plural form reads the same arguments as the source, each as the same kind of value: it may
// leave out the count ("one file"), but only where that moves no other argument. "%d files in %@" without
// its count reads the object as argument 1, "%d Datei in %@" for "%@ has %d files" swaps the kinds, and
// "%d von einer Datei" for "%d of %d files" drops a number that is not the count.
bool readsSourceArguments(const ScannedText& form, const ScannedText& source) {
    const auto expected = argumentClasses(source);
    const auto given = argumentClasses(form);
    const auto count = countArgument(source);
    const auto isIn = [](const auto& arguments) {
        return [&arguments](const auto& argument) {
            return std::binary_search(arguments.begin(), arguments.end(), argument);
        };
    };
    return std::all_of(given.begin(), given.end(), isIn(expected)) &&
           std::all_of(expected.begin(), expected.end(), [&](const auto& argument) {
               return isIn(given)(argument) || argument.first == count;
           });
}

std::string placeholderSpellingSentence(std::string_view source) {
    return "write the placeholders exactly as in the source: " + placeholderList(source);
}

bool needsPlaceholderChecks(const ScannedText& source) {
    return !source.placeholders.empty() || source.doubledSigns > 0;
}

Problem markersProblem(const std::vector<std::string_view>& texts, std::string_view source) {
    for (const auto marker : markers)
        for (const auto text : texts)
            if (pieceCount(text, marker) != pieceCount(source, marker))
                return "keep every " + std::string(marker) + " of the source, around the matching words";
    return std::nullopt;
}

Problem arrowProblem(const std::vector<std::string_view>& texts, std::string_view source) {
    if (source.find(arrow) != std::string_view::npos)
        return std::nullopt;
    for (const auto text : texts)
        if (text.find(arrow) != std::string_view::npos)
            return "write only the translation, without the old text, an arrow or a comment";
    return std::nullopt;
}

std::string keepPlaceholdersProblem(std::string_view source) {
    return "the translation must keep exactly the placeholders " + placeholderList(source);
}

// Their order may change only with positions on all of them: beside a plain placeholder a positional
// one leaves the plain one's argument undefined.
bool ordersArgumentsSoundly(const ScannedText& answer, const ScannedText& source) {
    return !mixesPositions(answer) || mixesPositions(source);
}

// Whether every placeholder of the form is spelled as the source spells the same argument; the count
// may be missing, as readsSourceArguments() allows.
bool spellsSourceArguments(const ScannedText& form, const ScannedText& source) {
    const auto expected = argumentTypes(source);
    const auto given = argumentTypes(form);
    return std::includes(expected.begin(), expected.end(), given.begin(), given.end()) &&
           ordersArgumentsSoundly(form, source);
}

Problem spellingProblem(const ScannedText& answer, const ScannedText& source, std::string_view english) {
    if (placeholderTypes(answer) == placeholderTypes(source) &&
        argumentTypes(answer) == argumentTypes(source) && ordersArgumentsSoundly(answer, source))
        return std::nullopt;
    return placeholderSpellingSentence(english);
}

// Each "%%" of the source is kept, and no lone sign added; a lone sign of the source may be written
// doubled, as the format string needs it ("50%%, %@" for "50%, %@").
Problem signsProblem(std::string_view answer, const ScannedText& answerScan, std::string_view source,
                     const ScannedText& sourceScan) {
    const std::size_t answerShown = shownPercentSigns(answer);
    const std::size_t sourceShown = shownPercentSigns(source);
    const bool keepsDoubledSigns = pieceCount(answer, "%%") == pieceCount(source, "%%") ||
                                   answerShown == sourceShown ||
                                   (answerShown > sourceShown && answerShown + answerScan.runningSigns <=
                                                                     sourceShown + sourceScan.runningSigns);
    if (keepsDoubledSigns && answerScan.runningSigns <= sourceScan.runningSigns)
        return std::nullopt;
    return "a literal percent sign must stay written as %% like in the source";
}

bool isNamedSubstitution(const ScannedPlaceholder& placeholder) {
    return placeholder.specifier.type.starts_with("#@");
}

// The format string that the app passes the arguments of a string with named plural substitutions
// through: its key ("%lld apps installed, %lld failed" for "%#@arg1@, %#@arg2@"). Nothing when the
// English names no substitution or the key is no format string of its own.
std::optional<std::string_view> substitutedFormat(const SourceString& source, const ScannedText& english) {
    const auto format = FormatScanner::scan(source.key).placeholders;
    if (std::none_of(english.placeholders.begin(), english.placeholders.end(), isNamedSubstitution) ||
        format.empty() || std::any_of(format.begin(), format.end(), isNamedSubstitution))
        return std::nullopt;
    return source.key;
}

// A language whose words do not change with the number may write the arguments of the substitutions
// as the key passes them ("%lld alkalmazás telepítve, %lld sikertelen").
bool keepsTheArgumentsOfTheSubstitutions(std::string_view answer, const SourceString& source,
                                         const ScannedText& english) {
    const auto format = substitutedFormat(source, english);
    if (!format)
        return false;
    const ScannedText formatScan = FormatScanner::scan(*format);
    const ScannedText answerScan = FormatScanner::scan(answer, formatScan);
    return signature(answerScan) == signature(formatScan) &&
           !spellingProblem(answerScan, formatScan, *format) &&
           !signsProblem(answer, answerScan, *format, formatScan);
}

Problem singleTextProblem(const std::optional<std::string>& text, const SourceString& string,
                          const ScannedText& english) {
    const std::string_view source = string.text;
    if (!text || showsNothing(*text))
        return "the translation is empty";
    if (auto problem = variablesProblem(*text, source))
        return problem;
    const ScannedText answer = FormatScanner::scan(*text, english);
    // A source without placeholders has no argument to show: a placeholder added to its translation
    // would be shown as written ("%@"), or read an argument the app never passes.
    if (english.placeholders.empty()) {
        if (!answer.placeholders.empty())
            return keepPlaceholdersProblem(source);
        return needsPlaceholderChecks(english) ? signsProblem(*text, answer, source, english) : Problem();
    }
    if (keepsTheArgumentsOfTheSubstitutions(*text, string, english))
        return std::nullopt;
    if (signature(answer) != signature(english))
        return keepPlaceholdersProblem(source);
    if (auto problem = spellingProblem(answer, english, source))
        return problem;
    return signsProblem(*text, answer, source, english);
}

bool isNameWithNumber(std::string_view source) {
    const CompiledRegex pattern = RegexCache::regex(nameWithNumberPattern);
    return pattern && regex::contains(*pattern, source);
}

Problem missingFormsProblem(const PluralForms& forms, std::string_view language) {
    std::vector<std::string> missing;
    for (const auto& category : PluralExamples::requiredCategories(language)) {
        const auto form = forms.find(category);
        if (form == forms.end() || showsNothing(form->second))
            missing.push_back(category);
    }
    if (missing.empty())
        return std::nullopt;
    return "the plural forms need one form for each of " + PluralExamples::describe(language) +
           "; missing: " + text::joined(missing, ", ");
}

// The type classes of the placeholders that are no whole number, sorted, and how many are: a form may
// leave out a count of any whole-number conversion ("%d", "%lu", "%zu").
std::pair<std::vector<std::string>, std::size_t> splitWholeNumbers(const ScannedText& text) {
    std::vector<std::string> others;
    std::size_t wholeNumbers = 0;
    for (const auto& placeholder : text.placeholders) {
        if (placeholder.specifier.isWholeNumber())
            ++wholeNumbers;
        else
            others.push_back(FormatSpecifiers::typeClass(placeholder.specifier.type));
    }
    std::sort(others.begin(), others.end());
    return {std::move(others), wholeNumbers};
}

Problem pluralFormsProblem(const PluralForms& forms, const SourceString& source,
                           std::optional<std::string_view> language, const ScannedText& englishScan) {
    const std::string_view english = source.text;
    if (!FormatSpecifiers::countValueType(english))
        return "the source has no whole-number placeholder, so it has no plural forms: answer one plain text";
    if (!source.plural && isNameWithNumber(english))
        return "this is a name with a number, not a count: answer one plain text with no plural forms";
    const auto other = forms.find("other");
    if (other == forms.end() || showsNothing(other->second))
        return "the plural forms need an \"other\" form";
    if (language)
        if (auto problem = missingFormsProblem(forms, *language))
            return problem;
    if (const auto expected = sourceVariables(english); !expected.empty())
        for (const auto& [category, form] : forms)
            if (sourceVariables(form) != expected)
                return variablesSentence(expected);
    if (!needsPlaceholderChecks(englishScan))
        return std::nullopt;
    const auto [sourceOthers, sourceIntegers] = splitWholeNumbers(englishScan);
    const auto keepSentence = [&](const std::string& category) {
        return "the \"" + category + "\" form must keep the placeholders " + placeholderList(english);
    };
    for (const auto& [category, form] : forms) {
        // A form may leave the count out where its category is one number ("one file"), but may not add
        // or change any placeholder.
        const ScannedText formScan = FormatScanner::scan(form, englishScan);
        const auto [formOthers, formIntegers] = splitWholeNumbers(formScan);
        if (formOthers != sourceOthers || formIntegers > sourceIntegers)
            return keepSentence(category);
        if (formIntegers < sourceIntegers)
            if (auto problem = leftOutCountProblem(category, language, english))
                return problem;
        if (!readsSourceArguments(formScan, englishScan))
            return keepSentence(category);
        if (!spellsSourceArguments(formScan, englishScan))
            return placeholderSpellingSentence(english);
        if (auto problem = signsProblem(form, formScan, english, englishScan))
            return problem;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string_view> answerTexts(const std::optional<std::string>& text,
                                          const std::optional<PluralForms>& plural) {
    std::vector<std::string_view> texts;
    if (plural && !plural->empty()) {
        for (const auto& [category, form] : *plural)
            texts.push_back(form);
    } else if (text) {
        // An empty forms map is no forms: the single text is then the answer and is checked like one,
        // so that '"plural": {}' beside a text cannot carry a leftover arrow past the checks.
        texts.push_back(*text);
    } else if (!plural) {
        // No answer at all reads as the empty text; an empty forms map alone has no texts to look at.
        texts.emplace_back();
    }
    return texts;
}

std::optional<std::string> problem(const std::optional<std::string>& text,
                                   const std::optional<PluralForms>& plural, const SourceString& source,
                                   std::optional<std::string_view> language) {
    const std::string_view english = source.text;
    const auto texts = answerTexts(text, plural);
    if (auto found = markersProblem(texts, english))
        return found;
    if (auto found = arrowProblem(texts, english))
        return found;
    const ScannedText englishScan = FormatScanner::scan(english);
    if (auto found = backslashProblem(texts, englishScan))
        return found;
    if (!plural || plural->empty())
        return singleTextProblem(text, source, englishScan);
    return pluralFormsProblem(*plural, source, language, englishScan);
}

std::optional<std::string> variablesProblem(std::string_view answer, std::string_view source) {
    const auto expected = sourceVariables(source);
    if (expected.empty() || sourceVariables(answer) == expected)
        return std::nullopt;
    return variablesSentence(expected);
}

std::optional<std::string> placeholderSpellingProblem(std::string_view answer, std::string_view source) {
    const ScannedText english = FormatScanner::scan(source);
    return spellingProblem(FormatScanner::scan(answer, english), english, source);
}

std::optional<std::string> percentProblem(std::string_view answer, std::string_view source) {
    const ScannedText english = FormatScanner::scan(source);
    return signsProblem(answer, FormatScanner::scan(answer, english), source, english);
}

} // namespace orvel::Validation
