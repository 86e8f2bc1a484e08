#pragma once
// The human translations of a string catalog, each paired with the source string the pipeline would
// check it against: the sound answers that the answer check must accept.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/SourceString.h"
#include "core/StringCatalog.h"

namespace orvel::bench {

struct HumanAnswer {
    SourceString source;
    std::string language;
    std::optional<std::string> text;
    std::optional<std::map<std::string, std::string>> plural;
};

// Every translation of every language but the catalog's own, stale entries and entries marked not to
// translate included: each of them is text a person wrote for the app. A plural substitution
// ("%#@files@") is an answer of its own, its "%arg" written as the substitution's placeholder.
std::vector<HumanAnswer> humanAnswers(const StringCatalog& catalog, const std::string& table);

} // namespace orvel::bench
