#pragma once
// A copy of a workspace's project made a slice of its translations and recorded English at a time on the
// main thread, the window's other events taken between the slices, so that the window never waits for
// a large project to be copied (nor for workers copying it). An entry changed after its slice was copied
// keeps its older state in the copy: the copy stands for the project a little before the change, as if
// the change had followed it, which whoever takes the copy (an update, or the writer with what changed
// since the copy began) lays over it anyway.

#include <cstddef>
#include <future>
#include <map>
#include <memory>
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

    // A copy of its own of the copy once whole, made on the thread that takes it, where the window does not
    // wait for it.
    std::future<TranslationProject> copy();
    // The copy itself, shared and never changed; only once copySlice() has returned true.
    std::shared_ptr<const TranslationProject> whole() const { return m_whole.get(); }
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
    std::promise<std::shared_ptr<const TranslationProject>> m_done;
    std::shared_future<std::shared_ptr<const TranslationProject>> m_whole = m_done.get_future().share();
};

} // namespace orvel
