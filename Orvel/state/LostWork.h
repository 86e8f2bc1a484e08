#pragma once
// What a project held in memory has that its file lacks, as the person names it: the model's answers
// and the person's edits that are lost when the project is never written.

#include "engine/apps/TranslationProject.h"

namespace orvel {

struct LostWork {
    // Strings whose translation differs from the file's and was given by the model.
    int answers = 0;
    // Strings whose translation differs from the file's and the person wrote, kept or removed, and each
    // key term and the style the person chose otherwise.
    int edits = 0;

    bool operator==(const LostWork&) const = default;
};

// What `held` has that `stored`, the project as its file holds it, lacks.
LostWork lostWork(const TranslationProject& held, const TranslationProject& stored);

} // namespace orvel
