/*
 * The constructor copies the small parts of the project at once. Each copySlice() then copies up
 * to entriesPerSlice entries, first translations and then recorded English. Once both runs reach
 * their end, the copy is moved into a shared const project that fulfils the promise read by
 * whole() and copy().
 */
#include "Orvel/state/SlicedProjectCopy.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace orvel {

SlicedProjectCopy::SlicedProjectCopy(const TranslationProject& project) {
    m_copy.app = project.app;
    m_copy.language = project.language;
    m_copy.style = project.style;
    m_copy.terms = project.terms;
    if (project.sourceText)
        m_copy.sourceText.emplace();
    m_copy.appVersion = project.appVersion;
    m_copy.retired = project.retired;
}

template <class Map>
bool SlicedProjectCopy::copyRun(const Map& from, Map& to, std::optional<std::string>& after,
                                std::size_t& budget) {
    // Resumed by key: the map may have changed between the slices.
    auto entry = after ? from.upper_bound(*after) : from.begin();
    for (; entry != from.end() && budget > 0; ++entry, --budget) {
        // Keys arrive in ascending order, so the end hint places each entry at the back.
        to.insert_or_assign(to.end(), entry->first, entry->second);
        after = entry->first;
    }
    return entry == from.end();
}

bool SlicedProjectCopy::copySlice(const TranslationProject& project) {
    std::size_t budget = entriesPerSlice;
    bool whole = copyRun(project.translations, m_copy.translations, m_translationsAfter, budget);
    if (whole && project.sourceText && m_copy.sourceText)
        whole = copyRun(*project.sourceText, *m_copy.sourceText, m_recordedAfter, budget);
    if (!whole)
        return false;
    m_done.set_value(std::make_shared<const TranslationProject>(std::move(m_copy)));
    return true;
}

std::future<TranslationProject> SlicedProjectCopy::copy() {
    // The copy is deferred, so the whole project is copied on the thread that calls get(), which
    // also waits there for the shared future.
    return std::async(std::launch::deferred, [whole = m_whole]() mutable {
        TranslationProject own = *whole.get();
        // Let go at once: the shared copy is freed where its last reader is done, not when the taker ends.
        whole = {};
        return own;
    });
}

void SlicedProjectCopy::abandon(const std::string& reason) {
    m_done.set_exception(std::make_exception_ptr(std::runtime_error(reason)));
}

} // namespace orvel
