/*
 * Decides which translation projects need updating after an app update. measure walks each app's
 * project languages and gets a count of strings to translate, from a caller's known counts, the
 * counts cached in LoadedFiles, or a fresh comparison whose result it caches. totals sums those
 * counts per app, and queue picks the items to update, recording each taken item's key in the
 * caller's set so it is not tried again.
 */
#include "Orvel/state/BackgroundUpdates.h"

#include <optional>

#include "Orvel/state/Workspace.h"
#include "core/FreedMemory.h"
#include "engine/apps/StringChanges.h"

namespace orvel::BackgroundUpdates {

// The stop request is checked only between apps, so an app already started is measured for all its
// languages.
std::vector<Item> measure(const std::vector<TranslatableApp>& apps, const EngineFacade& engine,
                          LoadedFiles& files, const std::stop_token& stop, const KnownCounts& known) {
    std::vector<Item> items;
    for (const TranslatableApp& app : apps) {
        if (stop.stop_requested())
            break;
        const std::vector<std::string> languages = Workspace::projectLanguages(app);
        if (languages.empty())
            continue;
        const std::optional<AppState> state = engine.readState(app);
        // With no readable state, the comparison runs against empty seen lists.
        const EngineFacade::SeenLists seen = state ? state->seen : EngineFacade::SeenLists{};
        // Read once per app, and only when one of its projects needs them.
        LoadedFiles::Strings strings;
        for (const std::string& language : languages) {
            const auto given = known.find(TranslationProject::fileURL(app, language));
            std::optional<LoadedFiles::Count> count =
                given != known.end() ? std::optional(given->second) : files.count(app, language, seen);
            if (!count) {
                // Only what the comparison reads.
                const LoadedFiles::Project project =
                    files.project(app, language, TranslationProject::Kept::compared);
                // The count starts empty and stays so, meaning unmeasured, when the project
                // recorded no English and holds no translation.
                count.emplace();
                // Nothing recorded and nothing translated: an app update cannot have changed anything.
                if (project->sourceText || !project->translations.empty()) {
                    if (!strings)
                        strings = files.strings(app, seen, engine);
                    *count =
                        static_cast<int>(StringChanges::compute(*project, *strings).toTranslate().size());
                }
                // Remembering the count lets the next measure take it from files.count without
                // reading the project again; the strings are kept only when a count was measured.
                files.rememberCount(app, language, seen, project, *count ? strings : nullptr, *count);
            }
            // Any measured count is added, zero included; only a count left empty at 624 is
            // skipped.
            if (*count)
                items.push_back({app, language, **count});
        }
    }
    // Runs on a stop request too, after the loaded projects and strings have been freed.
    FreedMemory::release();
    return items;
}

std::map<std::string, int> totals(const std::vector<Item>& items) {
    std::map<std::string, int> pending;
    for (const Item& item : items)
        pending[item.app.bundleIdentifier] += item.count;
    return pending;
}

// For example "com.example.notes de 3.2", or "com.example.notes de " for an app without a version,
// so a new version gives a new key.
std::string attemptKey(const Item& item) {
    return item.app.bundleIdentifier + " " + item.language + " " + item.app.version.value_or("");
}

// False when no workspace of the app is open, since an empty optional never equals the language.
bool isShown(const Item& item, const ShownLanguage& shown) {
    return shown(item.app.bundleIdentifier) == item.language;
}

std::vector<Item> queue(const std::vector<Item>& items, const ShownLanguage& shown,
                        std::set<std::string>& attempted) {
    std::vector<Item> queued;
    for (const Item& item : items) {
        // Items skipped here are not recorded in `attempted`, so they can still be queued by a
        // later call once they have strings to translate and are no longer shown.
        if (item.count < 1 || isShown(item, shown))
            continue;
        // insert reports false for a key already present, so each key is queued once across all
        // calls sharing `attempted`.
        if (attempted.insert(attemptKey(item)).second)
            queued.push_back(item);
    }
    return queued;
}

} // namespace orvel::BackgroundUpdates
