/*
 * Tests that SlicedProjectCopy copies a translation project in slices. projectOf builds a project
 * with numbered translations and, optionally, recorded English text. copiedInSlices calls
 * copySlice until it reports the copy is whole, and lets a callback edit the project between
 * slices. It then checks that the taken copy matches whole(). The cases check the slice counts
 * that follow from entriesPerSlice, and which edits a finished copy keeps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "Orvel/state/SlicedProjectCopy.h"

namespace orvel {
namespace {

TranslationProject projectOf(std::size_t translations, std::size_t recorded) {
    TranslationProject project;
    project.app = "com.example.Notes";
    project.language = "de";
    project.terms = {{"File", "Datei"}};
    // With nothing recorded, sourceText stays an empty optional, so the copy's must be empty too.
    if (recorded > 0)
        project.sourceText.emplace();
    for (std::size_t i = 0; i < std::max(translations, recorded); ++i) {
        // Counting from 100000 gives each id the same number of digits for any test size here, so
        // the map's string order follows i.
        const std::string id = "Main\x1F" + std::to_string(100000 + i);
        if (i < translations)
            project.translations[id].text = "de " + std::to_string(i);
        if (i < recorded)
            (*project.sourceText)[id] = "Text " + std::to_string(i);
    }
    return project;
}

// Slices until the copy is whole, `between` changing the project after each slice but the last.
TranslationProject copiedInSlices(TranslationProject& project,
                                  const std::function<void(TranslationProject&, int)>& between, int& slices) {
    SlicedProjectCopy copy(project);
    auto whole = copy.copy();
    slices = 0;
    while (!copy.copySlice(project))
        between(project, ++slices);
    ++slices;
    TranslationProject own = whole.get();
    // The taker's own copy of the shared one, made where it is taken.
    EXPECT_EQ(own.toJson(), copy.whole()->toJson());
    return own;
}

TEST(SlicedProjectCopy, CopiesEveryEntryAcrossItsSlices) {
    constexpr std::size_t slice = SlicedProjectCopy::entriesPerSlice;
    struct Case {
        const char* name;
        std::size_t translations;
        std::size_t recorded;
        int slices;
    };
    // Slices cover both maps together: 2s+1 translations plus 2s+1 recorded entries make 4s+2
    // entries, which is five slices. An empty project still takes one slice.
    const std::vector<Case> cases{
        {"empty", 0, 0, 1},
        {"one slice exactly", slice, 0, 1},
        {"one entry more", slice + 1, 0, 2},
        {"translations and recorded English", 2 * slice + 1, 2 * slice + 1, 5},
        {"recorded English alone", 0, slice + 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TranslationProject project = projectOf(c.translations, c.recorded);
        int slices = 0;
        const TranslationProject copy = copiedInSlices(
            project, [](TranslationProject&, int) {}, slices);
        EXPECT_EQ(slices, c.slices);
        EXPECT_EQ(copy.translations, project.translations);
        EXPECT_EQ(copy.sourceText, project.sourceText);
        EXPECT_EQ(copy.terms, project.terms);
        EXPECT_EQ(copy.language, project.language);
    }
}

TEST(SlicedProjectCopy, AChangeAfterItsSliceKeepsTheOlderStateAndOneAheadIsTaken) {
    TranslationProject project = projectOf(3 * SlicedProjectCopy::entriesPerSlice, 0);
    const std::string copiedFirst = project.translations.begin()->first;
    const std::string copiedLast = std::prev(project.translations.end())->first;
    int slices = 0;
    const TranslationProject copy = copiedInSlices(
        project,
        [&](TranslationProject& changing, int slice) {
            if (slice != 1)
                return;
            // After slice 1 the first s entries are copied. The first id and the erased third one
            // already sit in the copy, while the last id is still ahead.
            changing.translations[copiedFirst].text = "changed";
            changing.translations[copiedLast].text = "changed";
            changing.translations.erase(std::next(changing.translations.begin(), 2));
        },
        slices);
    EXPECT_EQ(slices, 3);
    EXPECT_EQ(copy.translations.at(copiedFirst).text, "de 0");
    EXPECT_EQ(copy.translations.at(copiedLast).text, "changed");
    // The erased entry had already been copied, so the copy holds one entry more than the project.
    EXPECT_EQ(copy.translations.size(), project.translations.size() + 1);
    EXPECT_EQ(copy.terms, project.terms);
}

} // namespace
} // namespace orvel
