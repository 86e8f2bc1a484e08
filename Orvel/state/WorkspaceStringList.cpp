// The string list of a workspace: its rows under the filter and the search, the counts beside the
// filters, and the per-string look-ups of the table and the inspector. Only translatable strings take
// part, except in the count of changed strings, which is taken from the changes as they come.

#include "Orvel/state/StringSearch.h"
#include "Orvel/state/Workspace.h"

namespace orvel {
namespace {

// A missing translation and one that reports itself empty both count as untranslated.
bool isTranslated(const StringTranslation* translation) {
    return translation && !translation->isEmpty();
}

// Only a translation whose origin is the person counts as edited; a null one never does.
bool isEdited(const StringTranslation* translation) {
    return translation && translation->origin == StringTranslation::Origin::person;
}

} // namespace

// The translation may be null. The problems case runs problemAt, so filtering can run the term
// check and fill its cache.
bool Workspace::passesFilter(std::size_t row, const StringTranslation* translation) const {
    switch (m_filter) {
    case Filter::all:
        return true;
    case Filter::untranslated:
        return !isTranslated(translation);
    case Filter::changed:
        return m_index.isChanged(row, m_changes);
    case Filter::problems:
        return problemAt(row, translation).has_value();
    case Filter::edited:
        return isEdited(translation);
    }
    // Reached only if m_filter holds a value outside the listed enumerators; such a row is hidden.
    return false;
}

std::vector<const SourceString*> Workspace::visibleStrings() const {
    // The needle is worked out once per call and shared by every row, rather than once per row.
    const std::optional<std::string> needle = StringSearch::needle(m_search);
    std::vector<const SourceString*> rows;
    // Room for every row at once: growing the list of a large app step by step costs more than the filter.
    rows.reserve(strings().size());
    for (std::size_t row = 0; row < strings().size(); ++row)
        if (isListed(row, needle))
            rows.push_back(&strings()[row]);
    return rows;
}

// A row past the end of the strings is reported as not listed instead of being indexed.
bool Workspace::isListed(std::size_t row) const {
    return row < strings().size() && isListed(row, StringSearch::needle(m_search));
}

bool Workspace::isListed(std::size_t row, const std::optional<std::string>& needle) const {
    const SourceString& string = strings()[row];
    // Strings not marked translatable are never listed, whatever the filter or search.
    if (!string.translate)
        return false;
    const StringTranslation* translation = m_index.translation(row, m_project);
    // The filter is checked first, so the search match only runs on rows the filter keeps. With no
    // needle, every row that passes the filter is listed.
    return passesFilter(row, translation) && (!needle || m_index.matches(row, string, translation, *needle));
}

std::optional<int> Workspace::count(Filter filter) const {
    switch (filter) {
    case Filter::all:
        return translatableCount();
    case Filter::untranslated:
        // For example, 120 translatable strings with 90 translated gives 30.
        return translatableCount() - translatedCount();
    case Filter::changed:
        return static_cast<int>(m_changes.added.size() + m_changes.changed.size());
    case Filter::problems:
        return problemCount();
    case Filter::edited:
        return counts().edited;
    }
    // Reached only for a value outside the listed enumerators; the caller then has no count to
    // show.
    return std::nullopt;
}

int Workspace::translatableCount() const {
    return counts().translatable;
}

int Workspace::translatedCount() const {
    return counts().translated;
}

std::optional<int> Workspace::problemCount() const {
    return counts().problems;
}

int Workspace::seenCount() const {
    return counts().seen;
}

// The totals are built in one pass on the first call and kept in m_counts. Later calls return the
// kept totals, and m_countPasses grows once per full pass.
const WorkspaceCounts& Workspace::counts() const {
    if (m_counts)
        return *m_counts;
    ++m_countPasses;
    WorkspaceCounts counts;
    // Problems stay nullopt until m_problemsReady is set; countRow then skips the term check for
    // every row.
    if (m_problemsReady)
        counts.problems = 0;
    for (std::size_t row = 0; row < strings().size(); ++row)
        countRow(counts, row, m_index.translation(row, m_project), 1);
    return m_counts.emplace(counts);
}

// A sign of 1 adds the row's share to the totals, and -1 takes it back. For example, with sign 1,
// a translatable row that is translated, not edited and has one occurrence adds 1 each to
// translatable, translated and seen.
void Workspace::countRow(WorkspaceCounts& counts, std::size_t row, const StringTranslation* translation,
                         int sign) const {
    if (!strings()[row].translate)
        return;
    counts.translatable += sign;
    counts.translated += isTranslated(translation) ? sign : 0;
    counts.edited += isEdited(translation) ? sign : 0;
    if (counts.problems && problemAt(row, translation))
        *counts.problems += sign;
    auto found = m_context->occurrences.find(m_index.id(row));
    // A string counts as seen only if its occurrence list exists and is not empty.
    counts.seen += found != m_context->occurrences.end() && !found->second.empty() ? sign : 0;
}

const SourceString* Workspace::source(std::string_view id) const {
    const std::optional<std::size_t> row = m_index.row(id);
    return row ? &strings()[*row] : nullptr;
}

const StringTranslation* Workspace::translation(std::string_view id) const {
    if (!m_project)
        return nullptr;
    // The look-up goes straight to the project's translations by id, not through the row index.
    auto found = m_project->translations.find(std::string(id));
    return found == m_project->translations.end() ? nullptr : &found->second;
}

std::optional<std::string> Workspace::previousSource(std::string_view id) const {
    // The first matching change wins. Added strings are not searched, so they give nullopt.
    for (const StringChanges::Change& change : m_changes.changed)
        if (change.id() == id)
            return change.oldText;
    return std::nullopt;
}

const std::vector<Occurrence>& Workspace::occurrences(std::string_view id) const {
    // The static empty list lets an unknown id still return a reference.
    static const std::vector<Occurrence> none;
    auto found = m_context->occurrences.find(id);
    return found == m_context->occurrences.end() ? none : found->second;
}

std::optional<std::string> Workspace::problem(std::string_view id) const {
    const std::optional<std::size_t> row = m_index.row(id);
    if (!row)
        return std::nullopt;
    return problemAt(*row, m_index.translation(*row, m_project));
}

std::optional<std::string> Workspace::problemAt(std::size_t row, const StringTranslation* translation) const {
    // A translation the person wrote or kept is theirs, and never flagged.
    if (!isTranslated(translation) || isEdited(translation) || !m_language)
        return std::nullopt;
    const std::string& id = m_index.id(row);
    auto cached = m_problemCache.find(id);
    // The cached result is reused only while the translation hashes the same. Any change to the
    // translation brings a fresh check.
    const std::size_t checked = std::hash<StringTranslation>{}(*translation);
    if (cached != m_problemCache.end() && cached->second.translation == checked)
        return cached->second.problem;
    // A translation exists only with a project.
    std::optional<std::string> found =
        m_termCheck(strings()[row], *translation, *m_language, m_project->terms, glossaryWords());
    // Results without a problem are stored too, so a translation that passed is not checked again
    // until it changes.
    m_problemCache.insert_or_assign(id, ProblemCheck{checked, found});
    return found;
}

} // namespace orvel
