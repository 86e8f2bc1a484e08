#pragma once
// The text of a project's file kept from one save to the next while the project changes a few entries
// at a time (a run's writes): only the entries changed since the last save are encoded again, so that
// the save of a large project costs the encoding of what changed, not of every entry. The file's text
// is the project's whole encoding, byte for byte.

#include <map>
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
    // What `step` put in or took out since the last save, the recorded English included.
    void changed(const ProjectDelta& step);
    // The text is let go of after the next save: what it would have to encode whole again (a record
    // replaced whole, above all) is written straight into the file as the whole encoding writes it,
    // instead of being kept entry by entry for nobody.
    void lastSave() { m_lastSave = true; }

    // Each writes its value of the project as TranslationProject::encode does, from the text kept.
    void translations(PrettyJsonWriter& writer, const Translations& entries);
    void retired(PrettyJsonWriter& writer, const Translations& entries);
    void recorded(PrettyJsonWriter& writer, const std::map<std::string, std::string>& english);

  private:
    struct Entries {
        // Id to its member's text.
        std::map<std::string, std::string, std::less<>> text;
        std::set<std::string> changed;
        bool whole = true;
    };
    template <class Map> void write(PrettyJsonWriter& writer, const Map& entries, Entries& kept);
    // False, and `kept` left as it is, where it would have to be made whole again but `rebuild` is false.
    template <class Map> static bool bringUpToDate(const Map& entries, Entries& kept, bool rebuild);

    Entries m_translations;
    Entries m_retired;
    Entries m_recorded;
    bool m_lastSave = false;
};

} // namespace orvel
