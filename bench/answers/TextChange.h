#pragma once
// What a clean-up step did to a text, written so that alike changes read alike: the pieces it took out
// and put in, each once, in a fixed order ("“" → "„", "”" → "“"). A change class names a kind of
// edit whatever the sentence around it, so that counting by class shows what the step does to sound
// translations.

#include <string>
#include <string_view>

namespace orvel::bench {

// The edits that turn `before` into `after`, character by character: `"removed" → "inserted"`, sorted
// and each once, joined with ", ". Invisible characters are named by their code point.
std::string changeClass(std::string_view before, std::string_view after);

} // namespace orvel::bench
