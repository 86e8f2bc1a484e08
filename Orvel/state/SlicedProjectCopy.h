#pragma once
// A copy of a workspace's project made a slice of its translations and recorded English at a time on the
// main thread, the window's other events taken between the slices, so that the window never waits for
// a large project to be copied (nor for workers copying it). An entry changed after its slice was copied
// keeps its older state in the copy: the copy stands for the project a little before the change, as if
// the change had followed it, which whoever takes the copy (an update) lays over its results anyway.

#include <cstddef>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "engine/apps/TranslationProject.h"

namespace orvel {

class SlicedProjectCopy {
  public:
    // Entries copied per slice: a few milliseconds of the main thread.
    static constexpr std::size_t entriesPerSlice = 2000;

    // Starts from everything of `project` but its translations and recorded English.
    explicit SlicedProjectCopy(const TranslationProject& project);

    // The copy as it will be handed over.
    std::future<TranslationProject> copy() { return m_done.get_future(); }
    const std::string& language() const { return m_copy.language; }
    // Copies the next slice of `project`, the same project as the one it began with; true once the copy
    // is whole and handed over.
    bool copySlice(const TranslationProject& project);
    // The project left the workspace before the copy was whole: whoever waits for it is told.
    void abandon(const std::string& reason);

  private:
    template <class Map>
    static bool copyRun(const Map& from, Map& to, std::optional<std::string>& after, std::size_t& budget);

    TranslationProject m_copy;
    std::optional<std::string> m_translationsAfter;
    std::optional<std::string> m_recordedAfter;
    std::promise<TranslationProject> m_done;
};

} // namespace orvel
