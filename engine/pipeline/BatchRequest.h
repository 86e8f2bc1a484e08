#pragma once
// The translate request of one batch, made apart from its sending, so that a run can make a lane's next
// request while the lane still waits for its answer; and what every batch of a run reads alike, made
// once per run.

#include <map>
#include <string>
#include <vector>

#include "core/SourceString.h"
#include "engine/pipeline/Terms.h"
#include "engine/pipeline/TranslationJob.h"

namespace orvel {

// What the requests and the checks of every batch of one run read alike. Read by all lanes at once.
struct BatchShared {
    BatchShared(const TranslationJob& job, const std::string& system,
                const TranslationJob::Translations& existing, const TranslationJob::Failures& feedback);

    const TranslationJob& job;
    const std::string& system;
    const TranslationJob::Translations& existing;
    const TranslationJob::Failures& feedback;
    // The language tells counts apart: a counted string needs its plural forms.
    const bool counting;
    const std::string pluralDescription;
    const Terms::WordSet glossary;
};

struct BatchRequest {
    // What an item id of the request stands for: its string, and the variables its text was masked of.
    struct Sent {
        const SourceString* string;
        std::vector<std::string> variables;
    };

    std::string user;
    std::map<std::string, Sent> sent;

    // The request for `strings`, which must outlive it; with `problems` (by string id) it asks again,
    // each item with the reason its last answer failed.
    static BatchRequest make(const BatchShared& shared, const std::vector<SourceString>& strings,
                             const TranslationJob::Failures* problems = nullptr);
};

} // namespace orvel
