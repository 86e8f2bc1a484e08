#include "engine/apps/ProjectDelta.h"

#include <utility>

namespace orvel {
namespace {

std::optional<StringTranslation> entry(const std::map<std::string, StringTranslation>& map,
                                       const std::string& id) {
    const auto found = map.find(id);
    return found == map.end() ? std::nullopt : std::optional(found->second);
}

void dropHeldEntries(ProjectDelta::Entries& entries, const std::map<std::string, StringTranslation>& map) {
    std::erase_if(entries, [&](const auto& entry) {
        const auto found = map.find(entry.first);
        return entry.second ? found != map.end() && found->second == *entry.second : found == map.end();
    });
}

void put(std::map<std::string, StringTranslation>& map, const ProjectDelta::Entries& entries) {
    for (const auto& [id, translation] : entries)
        if (translation)
            map.insert_or_assign(id, *translation);
        else
            map.erase(id);
}

// The ids apply() reads from or writes to: both ends of every move and change, and every removal.
std::set<std::string> touchedIds(const StringChanges& changes) {
    std::set<std::string> ids;
    for (const StringChanges::Move& move : changes.moved) {
        ids.insert(move.from);
        ids.insert(move.to);
    }
    for (const StringChanges::Change& change : changes.changed) {
        ids.insert(change.id());
        ids.insert(change.oldID);
    }
    for (const auto& [id, _] : changes.removed)
        ids.insert(id);
    return ids;
}

} // namespace

ProjectDelta ProjectDelta::merged(const std::map<std::string, StringTranslation>& translations) {
    ProjectDelta delta;
    for (const auto& [id, translation] : translations)
        delta.translations.emplace(id, translation);
    return delta;
}

ProjectDelta ProjectDelta::applied(const TranslationProject& project, const StringChanges& changes) {
    ProjectDelta delta;
    for (const std::string& id : touchedIds(changes)) {
        delta.translations.emplace(id, entry(project.translations, id));
        delta.retired.emplace(id, entry(project.retired, id));
    }
    return delta;
}

ProjectDelta ProjectDelta::applying(const TranslationProject& project, const StringChanges& changes) {
    TranslationProject touched;
    for (const std::string& id : touchedIds(changes)) {
        if (std::optional<StringTranslation> translation = entry(project.translations, id))
            touched.translations.emplace(id, std::move(*translation));
        if (std::optional<StringTranslation> retired = entry(project.retired, id))
            touched.retired.emplace(id, std::move(*retired));
    }
    apply(touched, changes.changed, changes.moved, changes.removed);
    return applied(touched, changes);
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
    if (recorded) {
        project.sourceText = recorded->sourceText;
        project.appVersion = recorded->appVersion;
    }
}

} // namespace orvel
