/*
 * Runs a translation through a fixed sequence of clean-up steps against its English source, each
 * optionally reported to a StepObserver when it changes the text. Language-specific steps depend
 * on the base code or the language notes. The colon and final-period steps work on the trimmed
 * text. The source's own leading and trailing white space is then put back around the result. Also
 * splits language codes at "-" and "_" and a text into word runs.
 */
#include "engine/pipeline/Normalizer.h"

#include "core/Characters.h"
#include "core/Markers.h"
#include "core/PluralRules.h"
#include "core/TextPieces.h"
#include "core/TextReplacing.h"
#include "core/TextSplitting.h"
#include "core/Unicode.h"
#include "engine/model/LanguageNotes.h"

namespace orvel::Normalizer {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// Cedilla letters that keyboards and models still produce, replaced by the comma-below letters of
// correct Romanian.
std::string romanianLetters(std::string text) {
    static constexpr std::pair<std::string_view, std::string_view> replacements[] = {
        {"\u015F", "\u0219"},
        {"\u0163", "\u021B"},
        {"\u015E", "\u0218"},
        {"\u0162", "\u021A"},
    };
    // No replacement target is also a source letter, so the order of the pairs does not change the
    // result.
    for (const auto& [cedilla, commaBelow] : replacements)
        text = text::replacingAll(text, cedilla, commaBelow);
    return text;
}

// "..." becomes "…" only where the source writes the single character and never three periods.
std::string ellipsis(std::string text, std::string_view source) {
    // Source "Loading…" with answer "Chargement..." gives "Chargement…"; a source holding "..."
    // anywhere leaves the periods as written.
    if (contains(source, "\u2026") && !contains(source, "...") && contains(text, "..."))
        return text::replacingAll(text, "...", "\u2026");
    return text;
}

std::string languageQuotes(std::string text, std::string_view source, std::string_view language) {
    const auto notes = LanguageNotes::notes(language);
    if (!notes || !notes->quotes)
        return text;
    return quotes(text, source, notes->quotes->open, notes->quotes->close);
}

// The text between the outer white space of `model` (trimmed to `trimmedModel`). A model made only of
// white space is all leading run, so that it is not carried twice.
std::string withOuterWhiteSpace(std::string_view text, std::string_view model,
                                std::string_view trimmedModel) {
    std::string_view leading = model;
    std::string_view trailing;
    // Uses pointer arithmetic, so `trimmedModel` must be a view into `model`. Example: model "
    // Save " trimmed to "Save" gives start 2, leading "  " and trailing " ".
    if (!trimmedModel.empty()) {
        const auto start = static_cast<std::size_t>(trimmedModel.data() - model.data());
        leading = model.substr(0, start);
        trailing = model.substr(start + trimmedModel.size());
    }
    std::string result;
    result.reserve(leading.size() + text.size() + trailing.size());
    result.append(leading).append(text).append(trailing);
    return result;
}

// Written for a label's colon: the full-width colon, and the visarga that Hindi and Bengali labels end
// with ("लेखकः"), a mark joined to the letter before it.
bool isColonOfTheLanguage(std::string_view character) {
    // Compared with ends_with because a visarga is a combining mark: the last character is the
    // letter and its mark together.
    return character == ":" || character == "\uFF1A" || character.ends_with("\u0903") ||
           character.ends_with("\u0983");
}

// A label whose source ends with ":" keeps its colon, unless the translation ends in punctuation of its own.
std::string colon(std::string text, std::string_view trimmedSource) {
    // Source "Name:" with "Nom" gives "Nom:"; "Nom?" keeps its question mark, and "名前：" keeps its
    // full-width colon.
    if (text::lastCharacter(trimmedSource) != ":" || text.empty())
        return text;
    const std::string_view last = text::lastCharacter(text);
    if (!isColonOfTheLanguage(last) && !text::isPunctuation(last))
        text += ':';
    return text;
}

bool isWordCharacter(std::string_view character) {
    return text::isLetter(character) || text::isDigit(character) || character == "'" || character == "\u2019";
}

} // namespace

std::string normalize(std::string_view translation, std::string_view source, std::string_view language) {
    return normalize(translation, source, language, StepObserver());
}

std::string normalize(std::string_view translation, std::string_view source, std::string_view language,
                      const StepObserver& observer) {
    // Without an observer the text is moved through with no copy. With one, the text is copied
    // first and reported only if the step changed it.
    const auto step = [&observer](std::string_view name, std::string& text, auto change) {
        if (!observer) {
            text = change(std::move(text));
            return;
        }
        std::string before = text;
        text = change(std::move(text));
        if (text != before)
            observer(name, before, text);
    };
    std::string text(translation);
    step("invisible markers", text, [](std::string t) { return Markers::clean(t); });
    // Escapes are undone before the ellipsis and percent steps, so these see the characters rather
    // than backslash sequences.
    step("escapes", text, [&](std::string t) { return escapes(t, source); });
    const std::string base = PluralRules::baseCode(language);
    // Matches every Romanian variant, e.g. "ro-RO" and "ro-MD", through the base code.
    if (base == "ro")
        step("Romanian letters", text, romanianLetters);
    step("ellipsis", text, [&](std::string t) { return ellipsis(std::move(t), source); });
    step("percent signs", text, [&](std::string t) { return percentSigns(t, source); });
    step("quotation marks", text,
         [&](std::string t) { return languageQuotes(std::move(t), source, language); });

    // Trimming first lets the colon and period steps see the last visible character even when the
    // texts end in spaces or line breaks.
    const std::string_view trimmedSource = text::trimmed(source);
    std::string trimmedText(text::trimmed(text));
    step("colon", trimmedText, [&](std::string t) { return colon(std::move(t), trimmedSource); });
    step("final period", trimmedText,
         [&](std::string t) { return trailingPunctuation(t, trimmedSource, base); });

    // The translation's own outer white space is dropped and the source's is used instead.
    const std::string result = withOuterWhiteSpace(trimmedText, source, trimmedSource);
    if (observer) {
        // The result is compared with the text's own outer white space put back, so only a real
        // change of white space is reported.
        const std::string own = withOuterWhiteSpace(trimmedText, text, text::trimmed(text));
        if (own != result)
            observer("outer white space", own, result);
    }
    return result;
}

Forms normalize(const Forms& forms, std::string_view source, std::string_view language) {
    Forms cleaned;
    // Each form is cleaned against the same source; a map with no forms gives one with none.
    for (const auto& [category, form] : forms)
        cleaned.emplace(category, normalize(form, source, language));
    return cleaned;
}

std::vector<std::string> codeParts(std::string_view code) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Example: "zh-Hant_TW" gives "zh", "Hant", "TW". "en-" gives "en", and "--" gives nothing
    // because empty parts are skipped.
    while (start <= code.size()) {
        const std::size_t end = code.find_first_of("-_", start);
        const std::size_t stop = end == std::string_view::npos ? code.size() : end;
        if (stop > start)
            parts.emplace_back(code.substr(start, stop - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return parts;
}

std::vector<std::string> words(std::string_view text) {
    return text::runsOf(text, isWordCharacter);
}

} // namespace orvel::Normalizer
