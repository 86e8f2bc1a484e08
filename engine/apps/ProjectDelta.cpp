/*
 * Builds and applies deltas of a translation project: per id, an entry of each map that is either
 * the translation to set or empty for a removal. `applied` records the project's current entries
 * at the ids a set of string changes touches, and `applying` records what they would be after
 * those changes. `dropHeld` then leaves only what a project does not already hold, and `applyTo`
 * writes the delta into a project.
 */
#include "engine/apps/ProjectDelta.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace orvel {
namespace {

// A copy of the entry of `id`, or none when the map lacks it.
std::optional<StringTranslation> entry(const std::map<std::string, StringTranslation>& map,
                                       const std::string& id) {
    const auto found = map.find(id);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

void dropHeldEntries(ProjectDelta::Entries& entries, const std::map<std::string, StringTranslation>& map) {
    std::erase_if(entries, [&](const auto& entry) {
        const auto found = map.find(entry.first);
        // An entry with a translation goes when the map holds an equal one; an entry of removal
        // goes when the map already lacks the id.
        return entry.second ? found != map.end() && found->second == *entry.second : found == map.end();
    });
}

// Erasing an id the map lacks does nothing, so a removal can be applied twice.
void put(std::map<std::string, StringTranslation>& map, const ProjectDelta::Entries& entries) {
    for (const auto& [id, translation] : entries)
        if (translation)
            map.insert_or_assign(id, *translation);
        else
            map.erase(id);
}

// The ids apply() reads from or writes to: both ends of every move and change, and every removal; in
// order, each once. A large update touches thousands: a sorted list costs far less than a set of them.
std::vector<std::string> touchedIds(const StringChanges& changes) {
    std::vector<std::string> ids;
    // Two ids for each move and change and one for each removal: 3 moves, 2 changes and 4 removals
    // reserve 14 before duplicates go.
    ids.reserve(2 * (changes.moved.size() + changes.changed.size()) + changes.removed.size());
    for (const StringChanges::Move& move : changes.moved) {
        ids.push_back(move.from);
        ids.push_back(move.to);
    }
    for (const StringChanges::Change& change : changes.changed) {
        ids.push_back(change.id());
        ids.push_back(change.oldID);
    }
    for (const auto& [id, _] : changes.removed)
        ids.push_back(id);
    std::sort(ids.begin(), ids.end());
    // `std::unique` only drops neighbours, so the sort must come first.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

ProjectDelta appliedAt(const TranslationProject& project, const std::vector<std::string>& ids) {
    ProjectDelta delta;
    for (const std::string& id : ids) {
        // Every id gets an entry in both maps, an empty one where the project lacks it, so
        // applying the delta also removes what is absent here. The ids are sorted, so each hint at
        // the end is the right place.
        delta.translations.emplace_hint(delta.translations.end(), id, entry(project.translations, id));
        delta.retired.emplace_hint(delta.retired.end(), id, entry(project.retired, id));
    }
    return delta;
}

} // namespace

// Only translations are carried: applied, it leaves retired entries, terms and the record as they
// are.
ProjectDelta ProjectDelta::merged(const std::map<std::string, StringTranslation>& translations) {
    ProjectDelta delta;
    for (const auto& [id, translation] : translations)
        delta.translations.emplace(id, translation);
    return delta;
}

ProjectDelta ProjectDelta::applied(const TranslationProject& project, const StringChanges& changes) {
    return appliedAt(project, touchedIds(changes));
}

ProjectDelta ProjectDelta::applying(const TranslationProject& project, const StringChanges& changes) {
    const std::vector<std::string> ids = touchedIds(changes);
    TranslationProject touched;
    // Only the entries at touched ids are copied, since apply() reads and writes no others, so a
    // large project is not copied whole.
    for (const std::string& id : ids) {
        if (std::optional<StringTranslation> translation = entry(project.translations, id))
            touched.translations.emplace_hint(touched.translations.end(), id, std::move(*translation));
        if (std::optional<StringTranslation> retired = entry(project.retired, id))
            touched.retired.emplace_hint(touched.retired.end(), id, std::move(*retired));
    }
    apply(touched, changes.changed, changes.moved, changes.removed);
    // Read back at the same ids, an id that apply() emptied comes out as a removal.
    return appliedAt(touched, ids);
}

void ProjectDelta::dropHeld(const TranslationProject& project) {
    dropHeldEntries(translations, project.translations);
    dropHeldEntries(retired, project.retired);
}

void ProjectDelta::applyTo(TranslationProject& project) const {
    put(project.translations, translations);
    put(project.retired, retired);
    if (terms)
        project.terms = *terms;
    if (recorded)
        Recorded(*recorded).layInto(project);
}

void ProjectDelta::Recorded::layInto(TranslationProject& project) && {
    // A whole source text replaces the project's; otherwise the changed texts go onto the
    // project's own, which is created empty when there is none.
    if (sourceText)
        project.sourceText = std::move(sourceText);
    else if (!project.sourceText)
        project.sourceText.emplace();
    for (auto& [id, text] : changed)
        if (text)
            project.sourceText->insert_or_assign(id, std::move(*text));
        else
            project.sourceText->erase(id);
    changed.clear();
    // The version is replaced however the source text was handled.
    project.appVersion = std::move(appVersion);
}

} // namespace orvel
