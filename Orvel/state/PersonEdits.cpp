/*
 * Records the person's edits against the project they just changed and lays them back over
 * projects or update steps a run hands back, so the run cannot undo them.
 */
#include "Orvel/state/PersonEdits.h"

namespace orvel {
namespace {

template <class Map, class Key>
std::optional<typename Map::mapped_type> entry(const Map& map, const Key& key) {
    const auto found = map.find(key);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

// An empty value erases the key, so a recorded removal removes the entry.
template <class Map>
void put(Map& map, const std::string& key, const std::optional<typename Map::mapped_type>& value) {
    if (value)
        map.insert_or_assign(key, *value);
    else
        map.erase(key);
}

} // namespace

void PersonEdits::recordTranslation(const TranslationProject& edited, const std::string& id,
                                    const std::optional<StringTranslation>& prior) {
    // try_emplace keeps the first prior only; for example, none, then "A", then none again:
    // `before` stays none, `now` equals it, and the id is dropped from both maps.
    const auto first = before.try_emplace(id, prior).first;
    std::optional<StringTranslation> now = entry(edited.translations, id);
    if (now == first->second) {
        translations.erase(id);
        before.erase(first);
        return;
    }
    translations.insert_or_assign(id, std::move(now));
}

void PersonEdits::recordTerm(const TranslationProject& edited, const std::string& term) {
    // A term missing from the project is recorded as none, a removal.
    terms.insert_or_assign(term, entry(edited.terms, term));
}

void PersonEdits::recordStyle(const TranslationProject& edited) {
    style = edited.style;
}

void PersonEdits::layOver(TranslationProject& project) const {
    for (const auto& [id, translation] : translations)
        put(project.translations, id, translation);
    for (const auto& [term, chosen] : terms)
        put(project.terms, term, chosen);
    if (style)
        project.style = *style;
}

void PersonEdits::layOver(ProjectDelta& step) const {
    // Touched ids are dropped from the step, removals included, so the project keeps the person's
    // word.
    for (const auto& [id, _] : translations)
        step.translations.erase(id);
    // Terms are changed only when the step carries any.
    if (step.terms)
        for (const auto& [term, chosen] : terms)
            put(*step.terms, term, chosen);
}

} // namespace orvel
