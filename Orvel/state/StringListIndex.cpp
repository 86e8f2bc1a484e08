/*
 * Keeps per-row caches for the string list. reset() rebuilds the ids and the id-to-row map and
 * drops every cache, and the caches then fill lazily on first use. projectChanged() bumps a
 * generation counter that marks folded translations to be compared again. foldAll() stamps its
 * folds with a sentinel generation, which an assigned project with matching rows adopts.
 */
#include "Orvel/state/StringListIndex.h"

#include "Orvel/state/StringSearch.h"

namespace orvel {

void StringListIndex::reset(const std::vector<SourceString>& strings) {
    m_rows.clear();
    m_ids.clear();
    // Both containers are reserved to full size before filling, so m_ids never reallocates while
    // m_rows holds string_views into its elements.
    m_ids.reserve(strings.size());
    m_rows.reserve(strings.size());
    for (std::size_t row = 0; row < strings.size(); ++row) {
        m_ids.push_back(strings[row].id());
        // The first string of a duplicated id keeps it.
        m_rows.try_emplace(m_ids.back(), row);
    }
    // New rows invalidate the looked-up translations, the changed ids and the folded texts, all of
    // which are indexed by row.
    m_translationsReady = false;
    m_changedReady = false;
    m_foldedSources.clear();
    m_foldedTranslations.clear();
}

std::optional<std::size_t> StringListIndex::row(std::string_view id) const {
    auto found = m_rows.find(id);
    if (found == m_rows.end())
        return std::nullopt;
    return found->second;
}

StringListIndex::RowTranslations StringListIndex::lookUp(const TranslationProject& project) const {
    RowTranslations looked;
    looked.rows.assign(m_ids.size(), nullptr);
    for (std::size_t i = 0; i < m_ids.size(); ++i)
        if (auto found = project.translations.find(m_ids[i]); found != project.translations.end())
            looked.rows[i] = &found->second;
    // The first translation's address and the count let projectChanged(looked, assigned) tell
    // whether the assigned project holds these very nodes.
    looked.first = project.translations.empty() ? nullptr : &project.translations.begin()->second;
    looked.count = project.translations.size();
    return looked;
}

void StringListIndex::projectChanged(RowTranslations looked, const TranslationProject& assigned) {
    projectChanged();
    const StringTranslation* first =
        assigned.translations.empty() ? nullptr : &assigned.translations.begin()->second;
    // A moved map keeps its nodes, so its first address still matches. A copy, a different row
    // count or a different size fails this check and leaves the rows to be looked up on demand.
    if (looked.rows.size() != m_ids.size() || looked.first != first ||
        looked.count != assigned.translations.size())
        return;
    m_translations = std::move(looked.rows);
    m_translationsReady = true;
    // Translations that foldAll() folded for these rows move into the new generation, so the first
    // search does not compare their text again.
    for (std::optional<FoldedTranslation>& folded : m_foldedTranslations)
        if (folded && folded->projectGeneration == foldedForRows)
            folded->projectGeneration = m_projectGeneration;
}

const StringTranslation* StringListIndex::translation(std::size_t row,
                                                      const std::optional<TranslationProject>& project) {
    if (!m_translationsReady) {
        if (project) {
            m_translations = lookUp(*project).rows;
        } else {
            m_translations.assign(m_ids.size(), nullptr);
        }
        m_translationsReady = true;
    }
    return m_translations[row];
}

StringListIndex::ChangedIds StringListIndex::changedIds(const StringChanges& changes) {
    ChangedIds ids;
    ids.reserve(changes.added.size() + changes.changed.size());
    for (const SourceString& string : changes.added)
        ids.insert(string.id());
    for (const StringChanges::Change& change : changes.changed)
        ids.insert(change.id());
    return ids;
}

void StringListIndex::changesLeft(const std::vector<std::size_t>& rows) {
    // When nothing has been collected yet, the next isChanged() collects the ids from the assigned
    // changes, which already lack these rows.
    if (!m_changedReady)
        return;
    for (const std::size_t row : rows)
        if (const auto found = m_changed.find(m_ids[row]); found != m_changed.end())
            m_changed.erase(found);
}

bool StringListIndex::isChanged(std::size_t row, const StringChanges& changes) {
    if (!m_changedReady) {
        m_changed = changedIds(changes);
        m_changedReady = true;
    }
    return m_changed.contains(m_ids[row]);
}

std::vector<std::size_t> StringListIndex::changesReplaced(const StringChanges& old, ChangedIds now) {
    // When the ids are not ready, they are collected from `old`, so the difference is taken
    // against what the index last answered.
    if (!m_changedReady)
        m_changed = changedIds(old);
    std::vector<std::size_t> rows;
    const auto addRowsOfIdsMissingFrom = [&](const ChangedIds& ids, const ChangedIds& other) {
        for (const std::string& id : ids)
            if (!other.contains(id))
                if (const std::optional<std::size_t> found = row(id))
                    rows.push_back(*found);
    };
    // Each walk adds the rows of ids missing from the other set and skips ids with no row. With
    // m_changed {a,b} and now {b,c}, the first walk adds a's row, the second adds c's, and b is in
    // neither.
    addRowsOfIdsMissingFrom(m_changed, now);
    addRowsOfIdsMissingFrom(now, m_changed);
    m_changed = std::move(now);
    m_changedReady = true;
    return rows;
}

void StringListIndex::makeFoldedLists() {
    // After reset() clears both lists, the next fold resizes them to the rows with every entry
    // empty.
    if (m_foldedSources.size() != m_ids.size()) {
        m_foldedSources.resize(m_ids.size());
        m_foldedTranslations.resize(m_ids.size());
    }
}

void StringListIndex::foldAll(const std::vector<SourceString>& strings, const RowTranslations& rows) {
    makeFoldedLists();
    for (std::size_t row = 0; row < m_ids.size() && row < strings.size(); ++row) {
        m_foldedSources[row] =
            FoldedSource{StringSearch::folded(strings[row].text), StringSearch::folded(strings[row].key)};
        if (row < rows.rows.size() && rows.rows[row]) {
            std::string displayText = rows.rows[row]->displayText();
            std::string folded = StringSearch::folded(displayText);
            // Trusted without a comparison only once these very rows are assigned with their project.
            m_foldedTranslations[row] =
                FoldedTranslation{std::move(displayText), std::move(folded), foldedForRows};
        }
    }
}

bool StringListIndex::matches(std::size_t row, const SourceString& string,
                              const StringTranslation* translation, const std::string& needle) {
    makeFoldedLists();
    std::optional<FoldedSource>& source = m_foldedSources[row];
    if (!source)
        source = FoldedSource{StringSearch::folded(string.text), StringSearch::folded(string.key)};
    if (source->text.find(needle) != std::string::npos || source->key.find(needle) != std::string::npos)
        return true;
    return translation && foldedTranslation(row, *translation).find(needle) != std::string::npos;
}

const std::string& StringListIndex::foldedTranslation(std::size_t row, const StringTranslation& translation) {
    std::optional<FoldedTranslation>& cached = m_foldedTranslations[row];
    // Within one generation the translation cannot have changed, so the cached fold is returned
    // without building the display text.
    if (cached && cached->projectGeneration == m_projectGeneration)
        return cached->folded;
    std::string displayText = translation.displayText();
    // A new project with the same display text only restamps the generation, and a different text
    // is folded again.
    if (!cached || cached->displayText != displayText) {
        std::string folded = StringSearch::folded(displayText);
        cached = FoldedTranslation{std::move(displayText), std::move(folded), m_projectGeneration};
    }
    cached->projectGeneration = m_projectGeneration;
    return cached->folded;
}

} // namespace orvel
