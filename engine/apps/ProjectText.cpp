#include "engine/apps/ProjectText.h"

#include "engine/apps/ProjectDelta.h"

namespace orvel {
namespace {

// The project's object, then the map of entries or texts: where their members stand.
constexpr std::size_t memberDepth = 2;

// A member's text, as the whole encoding writes it.
void writeMember(PrettyJsonWriter& member, const std::string& id, const StringTranslation& translation) {
    member.key(id);
    translation.write(member);
}

void writeMember(PrettyJsonWriter& member, const std::string& id, const std::string& english) {
    member.member(id, english);
}

} // namespace

void ProjectText::changed(const ProjectDelta& step) {
    for (const auto& [id, _] : step.translations)
        m_translations.changed.insert(id);
    for (const auto& [id, _] : step.retired)
        m_retired.changed.insert(id);
    if (!step.recorded)
        return;
    if (step.recorded->sourceText)
        m_recorded = {};
    for (const auto& [id, _] : step.recorded->changed)
        m_recorded.changed.insert(id);
}

void ProjectText::translations(PrettyJsonWriter& writer, const Translations& entries) {
    write(writer, entries, m_translations);
}

void ProjectText::retired(PrettyJsonWriter& writer, const Translations& entries) {
    write(writer, entries, m_retired);
}

void ProjectText::recorded(PrettyJsonWriter& writer, const std::map<std::string, std::string>& english) {
    write(writer, english, m_recorded);
}

template <class Map> void ProjectText::write(PrettyJsonWriter& writer, const Map& entries, Entries& kept) {
    writer.beginObject();
    if (bringUpToDate(entries, kept, !m_lastSave))
        for (const auto& [_, text] : kept.text)
            writer.encodedMembers(text);
    else
        for (const auto& [id, value] : entries)
            writeMember(writer, id, value);
    writer.endObject();
}

template <class Map> bool ProjectText::bringUpToDate(const Map& entries, Entries& kept, bool rebuild) {
    PrettyJsonWriter member = PrettyJsonWriter::inside(memberDepth);
    const auto encoded = [&member](const std::string& id, const auto& value) {
        writeMember(member, id, value);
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
            return true;
    }
    if (!rebuild)
        return false;
    kept = {};
    for (const auto& [id, value] : entries)
        kept.text.emplace_hint(kept.text.end(), id, encoded(id, value));
    kept.whole = false;
    return true;
}

} // namespace orvel
