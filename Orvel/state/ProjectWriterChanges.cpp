#include "Orvel/state/ProjectWriterChanges.h"

#include <map>
#include <optional>
#include <utility>

namespace orvel {
namespace {

// Each id with its entry in `map` as it stands; none where the entry is gone.
template <class Value>
std::map<std::string, std::optional<Value>> entriesOf(const std::set<std::string>& ids,
                                                      const std::map<std::string, Value>& map) {
    std::map<std::string, std::optional<Value>> entries;
    for (const std::string& id : ids) {
        const auto found = map.find(id);
        entries.emplace_hint(entries.end(), id,
                             found == map.end() ? std::nullopt : std::optional(found->second));
    }
    return entries;
}

} // namespace

void ProjectWriterChanges::forget() {
    const std::uint64_t told = m_told;
    const std::uint64_t copies = m_copies;
    *this = {};
    m_told = told + 1;
    m_copies = copies;
}

void ProjectWriterChanges::copied(const std::shared_ptr<const TranslationProject>& copy) {
    // A sliced copy waiting for the writer serves it as well, and costs the window nothing more.
    if (!m_whole || m_held)
        return;
    copyBegun();
    m_copied = copy;
}

std::uint64_t ProjectWriterChanges::copyBegun() {
    if (!m_whole || m_held)
        return 0;
    // What changed before the copy is in it: from now on the changes are told since the copy.
    const std::uint64_t told = m_told;
    forget();
    m_told = told;
    m_begun = ++m_copies;
    return m_begun;
}

void ProjectWriterChanges::sliced(std::shared_ptr<const TranslationProject> copy, std::uint64_t mark) {
    if (m_whole && mark != 0 && mark == m_begun)
        m_held = std::move(copy);
}

ProjectWriter::Update ProjectWriterChanges::take(const TranslationProject& project, const Copy& copy,
                                                 bool keep) {
    ProjectWriter::Update update;
    update.language = project.language;
    update.keep = keep;
    if (m_whole)
        update.whole = m_held ? std::move(m_held) : m_copied.lock();
    if (m_whole && !update.whole) {
        update.whole = copy();
    } else {
        update.changes.translations = entriesOf(m_translations, project.translations);
        update.changes.retired = entriesOf(m_retired, project.retired);
        if (m_terms)
            update.changes.terms = project.terms;
        if (m_recorded) {
            update.changes.recorded = std::move(m_recorded);
            update.changes.recorded->appVersion = project.appVersion;
            if (project.sourceText)
                update.changes.recorded->changed = entriesOf(m_recordedIds, *project.sourceText);
        }
        if (m_style)
            update.style = project.style;
    }
    const std::uint64_t told = m_told;
    forget();
    // Taking what changed changes nothing.
    m_told = told;
    m_whole = !keep;
    return update;
}

} // namespace orvel
