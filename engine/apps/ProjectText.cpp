#include "engine/apps/ProjectText.h"

#include "engine/apps/ProjectDelta.h"

namespace orvel {
namespace {

// The project's object, then the map of entries or texts: where their members stand.
constexpr std::size_t memberDepth = 2;

} // namespace

void ProjectText::changed(const ProjectDelta& step, bool recorded) {
    for (const auto& [id, _] : step.translations)
        m_translations.changed.insert(id);
    for (const auto& [id, _] : step.retired)
        m_retired.changed.insert(id);
    if (recorded)
        m_recorded.reset();
}

void ProjectText::write(PrettyJsonWriter& writer, const Translations& entries, Entries& kept) {
    bringUpToDate(entries, kept);
    writer.beginObject();
    for (const auto& [_, text] : kept.text)
        writer.encodedMembers(text);
    writer.endObject();
}

void ProjectText::bringUpToDate(const Translations& entries, Entries& kept) {
    PrettyJsonWriter member = PrettyJsonWriter::inside(memberDepth);
    const auto encoded = [&member](const std::string& id, const StringTranslation& translation) {
        member.key(id);
        translation.write(member);
        return member.members();
    };
    if (!kept.whole) {
        // Whatever stops half way leaves the changes to be taken again: taking one twice changes nothing.
        for (const std::string& id : kept.changed)
            if (const auto found = entries.find(id); found != entries.end())
                kept.text.insert_or_assign(id, encoded(id, found->second));
            else
                kept.text.erase(id);
        kept.changed.clear();
        // Entries changed without being told of cannot be found; a count that differs shows some.
        if (kept.text.size() == entries.size())
            return;
    }
    kept = {};
    for (const auto& [id, translation] : entries)
        kept.text.emplace_hint(kept.text.end(), id, encoded(id, translation));
    kept.whole = false;
}

void ProjectText::recorded(PrettyJsonWriter& writer, const std::map<std::string, std::string>& english) {
    if (!m_recorded) {
        PrettyJsonWriter members = PrettyJsonWriter::inside(memberDepth);
        for (const auto& [id, text] : english)
            members.member(id, text);
        m_recorded = members.members();
    }
    writer.beginObject();
    writer.encodedMembers(*m_recorded);
    writer.endObject();
}

} // namespace orvel
