/*
 * Builds the source record of the current strings and compares it with the earlier record in one
 * ordered pass, keeping the result until take() knows what the project has translated. With no
 * earlier record, the whole new record is kept and filtered at take(). Otherwise, changed or
 * removed ids go straight into the delta, and ids new to the record wait for a translation.
 */
#include "engine/apps/UpdateRecord.h"

namespace orvel {
namespace {

bool translated(const TranslationProject& project, const std::string& id) {
    const auto found = project.translations.find(id);
    return found != project.translations.end() && !found->second.isEmpty();
}

} // namespace

UpdateRecord::UpdateRecord(const std::vector<SourceString>& strings,
                           const std::optional<std::map<std::string, std::string>>& before) {
    std::map<std::string, std::string> record = TranslationProject::sourceRecord(strings);
    if (!before) {
        m_whole = std::move(record);
        return;
    }
    // Both in id order: walked side by side once.
    auto old = before->cbegin();
    for (auto& [id, text] : record) {
        // Example: before {a, b, d} and record {b, c}: a is marked removed here, b is compared, c
        // waits in m_untilTranslated, and d is marked removed after the loop.
        for (; old != before->cend() && old->first < id; ++old)
            m_changed.emplace_hint(m_changed.end(), old->first, std::nullopt);
        if (old != before->cend() && old->first == id) {
            if (old->second != text)
                m_changed.emplace_hint(m_changed.end(), id, std::move(text));
            ++old;
        } else {
            m_untilTranslated.emplace_back(id, std::move(text));
        }
    }
    for (; old != before->cend(); ++old)
        m_changed.emplace_hint(m_changed.end(), old->first, std::nullopt);
}

ProjectDelta::Recorded UpdateRecord::take(const TranslationProject& project,
                                          const std::optional<std::string>& version) && {
    if (m_whole) {
        std::erase_if(*m_whole, [&](const auto& entry) { return !translated(project, entry.first); });
        return {std::move(m_whole), version, {}};
    }
    for (auto& [id, text] : m_untilTranslated)
        if (translated(project, id))
            m_changed.insert_or_assign(id, std::move(text));
    return {std::nullopt, version, std::move(m_changed)};
}

} // namespace orvel
