/*
 * Caches what is read of the apps' files behind one mutex, keeping each value only through a weak
 * reference, so it lives just while some caller holds it. strings() and project() both go through
 * readOnce, giving it the map, the key, a test of whether a stored entry still matches the files,
 * the reader and a step that records the stamps; callers asking for a key that is being read wait
 * on m_readEnded instead of reading it again. count() and rememberCount() keep counts that hold
 * only while the project stamp and the strings' source match what was read, and keepOnly() drops
 * the entries of bundles not listed.
 */
#include "Orvel/state/LoadedFiles.h"

#include <set>

#include "Orvel/state/DisplayOrder.h"

namespace orvel {

namespace fs = std::filesystem;

template <typename Entry, typename Current, typename Read, typename Fill>
auto LoadedFiles::readOnce(std::map<fs::path, std::shared_ptr<Entry>>& entries, const fs::path& key,
                           Current current, Read read, Fill fill, Beside<Entry> beside) {
    std::unique_lock lock(m_mutex);
    // A new key gets an empty entry here, so that a second caller finds the same object and sees
    // its reading flag.
    std::shared_ptr<Entry>& slot = entries[key];
    if (!slot)
        slot = std::make_shared<Entry>();
    // Held by this thread: keepOnly() may drop the map's reference meanwhile.
    const std::shared_ptr<Entry> entry = slot;
    const auto besideEntry = [&]() -> std::shared_ptr<Entry> {
        if (!beside.entries)
            return nullptr;
        const auto found = beside.entries->find(key);
        return found == beside.entries->end() ? nullptr : found->second;
    };
    // Waits while the key is read in either map, so a project read whole and one read for a
    // comparison never decode the same file at once; the predicate looks the other map up again on
    // each wake, since that map may have gained or lost the key.
    m_readEnded.wait(lock, [&] {
        const std::shared_ptr<Entry> other = besideEntry();
        return !entry->reading && !(other && other->reading);
    });
    // The weak reference is empty once every user has let the value go; the file is then read
    // again even if its stamp is unchanged.
    if (auto value = entry->value.lock(); value && current(*entry))
        return value;
    // Only a comparison reading has `serves` set, so a whole project still in use serves it, never
    // the reverse.
    if (const std::shared_ptr<Entry> other = besideEntry(); other && beside.serves)
        if (auto value = other->value.lock(); value && current(*other))
            return value;
    // Set before the lock is let go, so that other callers wait instead of reading; the read
    // itself runs unlocked.
    entry->reading = true;
    lock.unlock();
    decltype(entry->value.lock()) value;
    try {
        value = read();
    } catch (...) {
        // A failed read clears the flag and wakes the waiters, so one of them can try the read
        // itself; the exception still reaches this caller.
        lock.lock();
        entry->reading = false;
        m_readEnded.notify_all();
        throw;
    }
    lock.lock();
    // The stamps that `fill` records were taken before the read, so a file changed during the read
    // fails the next `current` test and is read again.
    fill(*entry);
    entry->value = value;
    entry->reading = false;
    m_readEnded.notify_all();
    return value;
}

LoadedFiles::StringsSource LoadedFiles::sourceOf(const TranslatableApp& app,
                                                 const EngineFacade::SeenLists& seen) {
    StringsSource source{app.catalogURLs, {}, app.version, seen};
    source.stamps.reserve(app.catalogURLs.size());
    for (const fs::path& catalog : app.catalogURLs)
        source.stamps.push_back(FileStamp::of(catalog));
    return source;
}

LoadedFiles::Strings LoadedFiles::strings(const TranslatableApp& app, const EngineFacade::SeenLists& seen,
                                          const EngineFacade& engine, Reuse reuse) {
    const auto read = [&] {
        return std::make_shared<const std::vector<SourceString>>(
            DisplayOrder::sorted(engine.loadStrings(app, seen)));
    };
    // Without catalogs nothing stamps the strings, so they are read every time and never stored.
    if (app.catalogURLs.empty())
        return read();
    // Taken before the read: a catalog rewritten while it is read is read again by the next caller.
    StringsSource source = sourceOf(app, seen);
    return readOnce(
        m_strings, app.bundleURL,
        [&](const StringsEntry& entry) { return reuse == Reuse::whileUnchanged && entry.source == source; },
        read,
        [&](StringsEntry& entry) {
            entry.bundle = app.bundleURL;
            entry.source = std::move(source);
        });
}

LoadedFiles::Project LoadedFiles::project(const TranslatableApp& app, const std::string& language,
                                          TranslationProject::Kept kept) {
    const fs::path file = TranslationProject::fileURL(app, language);
    const std::optional<FileStamp> stamp = FileStamp::of(file);
    const bool whole = kept == TranslationProject::Kept::all;
    return readOnce(
        whole ? m_projects : m_comparedProjects, file,
        [&](const ProjectEntry& entry) { return entry.stamp == stamp; },
        [&] {
            return std::make_shared<const TranslationProject>(TranslationProject::load(app, language, kept));
        },
        [&](ProjectEntry& entry) {
            entry.bundle = app.bundleURL;
            entry.stamp = stamp;
        },
        // One decoding of a file at a time; a project read whole holds all a comparison reads.
        Beside<ProjectEntry>{whole ? &m_comparedProjects : &m_projects, !whole});
}

std::optional<LoadedFiles::Count> LoadedFiles::count(const TranslatableApp& app, const std::string& language,
                                                     const EngineFacade::SeenLists& seen) {
    const fs::path file = TranslationProject::fileURL(app, language);
    const std::optional<FileStamp> stamp = FileStamp::of(file);
    std::lock_guard lock(m_mutex);
    const auto found = m_counts.find(file);
    // A count made while the file had no stamp still matches while it has none.
    if (found == m_counts.end() || found->second.projectStamp != stamp)
        return std::nullopt;
    // Strings are checked only when the count depended on them, against stamps taken now.
    if (found->second.strings && *found->second.strings != sourceOf(app, seen))
        return std::nullopt;
    return found->second.count;
}

void LoadedFiles::rememberCount(const TranslatableApp& app, const std::string& language,
                                const EngineFacade::SeenLists& seen, const Project& project,
                                const Strings& strings, Count count) {
    const fs::path file = TranslationProject::fileURL(app, language);
    std::lock_guard lock(m_mutex);
    // Erased first, so that a count which cannot be vouched for leaves no older count behind.
    m_counts.erase(file);
    // Only values still known as what their files held can vouch for a count; an app without catalogs
    // has strings that no file stamps.
    const auto entryOf = [&](auto& entries) -> const ProjectEntry* {
        const auto found = entries.find(file);
        // The project must be the very object the cache still holds; otherwise the stored stamp
        // may describe a different read.
        return found != entries.end() && found->second->value.lock() == project ? found->second.get()
                                                                                : nullptr;
    };
    const ProjectEntry* projectEntry = entryOf(m_projects);
    if (!projectEntry)
        projectEntry = entryOf(m_comparedProjects);
    if (!projectEntry)
        return;
    CountEntry entry{app.bundleURL, projectEntry->stamp, std::nullopt, count};
    if (strings) {
        const auto stringsEntry = m_strings.find(app.bundleURL);
        // The same holds for the strings, which must also have been read with the same seen lists.
        if (stringsEntry == m_strings.end() || stringsEntry->second->value.lock() != strings ||
            stringsEntry->second->source.seen != seen)
            return;
        entry.strings = stringsEntry->second->source;
    }
    m_counts.emplace(file, std::move(entry));
}

void LoadedFiles::keepOnly(const std::vector<TranslatableApp>& apps) {
    std::set<fs::path> kept;
    for (const TranslatableApp& app : apps)
        kept.insert(app.bundleURL);
    const auto gone = [&](const fs::path& bundle) { return !kept.contains(bundle); };
    std::lock_guard lock(m_mutex);
    // An entry being read stays, so that a caller arriving meanwhile waits on it instead of making
    // a new entry and reading the file a second time.
    std::erase_if(m_strings,
                  [&](const auto& entry) { return !entry.second->reading && gone(entry.second->bundle); });
    for (auto* projects : {&m_projects, &m_comparedProjects})
        std::erase_if(*projects, [&](const auto& entry) {
            return !entry.second->reading && gone(entry.second->bundle);
        });
    std::erase_if(m_counts, [&](const auto& entry) { return gone(entry.second.bundle); });
}

} // namespace orvel
