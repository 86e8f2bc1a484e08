#pragma once
// The English an update records at its end, worked out as what differs from the English recorded before:
// what a large project's update changes in its record is about what it translated, and handing the whole
// record over again (to the workspace that holds the project and to its writer) costs as much as
// recording it. Most of the walk is made while the batches are out; only the strings recorded for the
// first time wait for the translations the update leaves.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/SourceString.h"
#include "engine/apps/ProjectDelta.h"
#include "engine/apps/TranslationProject.h"

namespace orvel {

class UpdateRecord {
  public:
    // Walks `strings` beside `before`, the English recorded before, read here only; take() expects the
    // project it is given to hold that same record.
    // The English of every string to translate is recorded (the first of equal ids wins) where it was
    // recorded before; a string that has no translation and was never recorded (nothing is, in a project
    // rebuilt from its overlay) stays out of the record, so that the next update still finds it added
    // instead of taking it for one left untranslated on purpose.
    UpdateRecord(const std::vector<SourceString>& strings,
                 const std::optional<std::map<std::string, std::string>>& before);

    // What the record and app version become with the translations `project` holds now, where `project`
    // holds the English recorded before: the whole record when none was, otherwise what differs from it.
    ProjectDelta::Recorded take(const TranslationProject& project,
                                const std::optional<std::string>& version) &&;

  private:
    // Nothing recorded before: every string to translate, until the translated are known.
    std::optional<std::map<std::string, std::string>> m_whole;
    // What differs from the record before whatever the translations.
    std::map<std::string, std::optional<std::string>> m_changed;
    // Strings never recorded, in id order: recorded once translated.
    std::vector<std::pair<std::string, std::string>> m_untilTranslated;
};

} // namespace orvel
