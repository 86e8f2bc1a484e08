/*
 * Gathers a catalog's human translations for the answer check. Every entry is walked with its
 * extraction state cleared, and each localization other than the source language's is paired with
 * the extracted source string. Each plural substitution then adds an answer of its own, but only
 * when the source language's entry has the same substitution with an "other" form. The helpers
 * read plural forms, put the format specifier in place of "%arg", and build the substitution
 * answers from the English side.
 */
#include "bench/answers/HumanAnswers.h"

#include "core/TextReplacing.h"

namespace orvel::bench {
namespace {

using Forms = std::map<std::string, std::string>;
using Substitutions = std::map<std::string, StringCatalog::Substitution>;

// No plural variations gives nullopt. Forms without a string unit are dropped, so the result can
// be an empty map, which still counts as plural forms for the caller.
std::optional<Forms> pluralForms(const std::optional<StringCatalog::Variations>& variations) {
    if (!variations || !variations->plural)
        return std::nullopt;
    Forms forms;
    for (const auto& [category, variation] : *variations->plural)
        if (variation.stringUnit)
            forms.emplace(category, variation.stringUnit->value);
    return forms;
}

// A substitution's forms name their number "%arg"; the app puts the substitution's specifier there.
Forms withArgument(Forms forms, const StringCatalog::Substitution& substitution) {
    // A specifier "d" turns "%arg files" into "%d files"; with no specifier it becomes "%lld
    // files".
    const std::string specifier = "%" + substitution.formatSpecifier.value_or("lld");
    for (auto& [category, form] : forms)
        form = text::replacingAll(form, "%arg", specifier);
    return forms;
}

void addSubstitutions(std::vector<HumanAnswer>& answers, const SourceString& string,
                      const std::string& language, const Substitutions& translated,
                      const Substitutions* english) {
    if (!english)
        return;
    for (const auto& [name, substitution] : translated) {
        const auto source = english->find(name);
        const auto forms = pluralForms(substitution.variations);
        // A substitution the English entry lacks, or one without plural forms, gives no answer.
        if (source == english->end() || !forms)
            continue;
        const auto sourceForms = pluralForms(source->second.variations);
        // The English "other" form becomes the source text, so without it there is nothing to
        // check against.
        if (!sourceForms || !sourceForms->contains("other"))
            continue;
        HumanAnswer answer{string, language, std::nullopt, withArgument(*forms, substitution)};
        // For a substitution "files" on key "K" the key becomes "K#files", which keeps it apart
        // from the entry's own answer.
        answer.source.key += "#" + name;
        answer.source.plural = withArgument(*sourceForms, source->second);
        answer.source.text = answer.source.plural->at("other");
        answers.push_back(std::move(answer));
    }
}

} // namespace

std::vector<HumanAnswer> humanAnswers(const StringCatalog& catalog, const std::string& table) {
    // Stale entries are left out of an app's strings, but their translations are as human as any.
    StringCatalog everyEntry = catalog;
    // This lets the extraction include stale entries; lookups below still go to the unaltered
    // catalog by the extracted key.
    for (auto& [key, entry] : everyEntry.strings)
        entry.extractionState.reset();
    std::vector<HumanAnswer> answers;
    for (const SourceString& string : SourceString::extract(everyEntry, table)) {
        const auto& entry = catalog.strings.at(string.key);
        if (!entry.localizations)
            continue;
        const Substitutions* english = nullptr;
        if (const auto own = entry.localizations->find(catalog.sourceLanguage);
            own != entry.localizations->end() && own->second.substitutions)
            english = &*own->second.substitutions;
        for (const auto& [language, localization] : *entry.localizations) {
            if (language == catalog.sourceLanguage)
                continue;
            HumanAnswer answer{string, language, std::nullopt, pluralForms(localization.variations)};
            if (localization.stringUnit)
                answer.text = localization.stringUnit->value;
            // A localization with neither text nor plural forms is skipped together with its
            // substitutions.
            if (!answer.text && !answer.plural)
                continue;
            answers.push_back(std::move(answer));
            // A substitution's answers come right after the answer of the localization that holds
            // it.
            if (localization.substitutions)
                addSubstitutions(answers, string, language, *localization.substitutions, english);
        }
    }
    return answers;
}

} // namespace orvel::bench
