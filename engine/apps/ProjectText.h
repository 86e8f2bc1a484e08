#pragma once
// The text of a project's file kept from one save to the next while the project changes a few entries
// at a time (a run's writes): only the entries changed since the last save are encoded again, so that
// the save of a large project costs the encoding of what changed, not of every entry. The file's text
// is the project's whole encoding, byte for byte.

#include <map>
#include <optional>
#include <set>
#include <string>

#include "core/PrettyJsonWriter.h"
#include "engine/apps/StringTranslation.h"

namespace orvel {

struct ProjectDelta;

class ProjectText {
  public:
    using Translations = std::map<std::string, StringTranslation>;

    // Nothing kept: the next save encodes everything.
    void forget() { *this = {}; }
    // What `step` put in or took out since the last save, and the recorded English when `recorded`.
    void changed(const ProjectDelta& step, bool recorded);

    // Each writes its value of the project as TranslationProject::encode does, from the text kept.
    void translations(PrettyJsonWriter& writer, const Translations& entries) {
        write(writer, entries, m_translations);
    }
    void retired(PrettyJsonWriter& writer, const Translations& entries) { write(writer, entries, m_retired); }
    void recorded(PrettyJsonWriter& writer, const std::map<std::string, std::string>& english);

  private:
    struct Entries {
        // Id to its member's text.
        std::map<std::string, std::string, std::less<>> text;
        std::set<std::string> changed;
        bool whole = true;
    };
    static void write(PrettyJsonWriter& writer, const Translations& entries, Entries& kept);
    static void bringUpToDate(const Translations& entries, Entries& kept);

    Entries m_translations;
    Entries m_retired;
    std::optional<std::string> m_recorded;
};

} // namespace orvel
