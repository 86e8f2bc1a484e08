#pragma once
// Finding and comparing the placeholders of a text. Pure functions; safe on any thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/FormatSpecifier.h"

namespace orvel::FormatSpecifiers {

// The placeholders in text order; "%%" is a literal percent sign and a lone "%" plain text.
std::vector<FormatSpecifier> parse(std::string_view text);

// What a reading takes for a placeholder: the forms of the placeholder list, or also those that the
// printf family accepts beyond them: a space or an apostrophe among the flags and a precision without
// digits ("% d", "%'d", "%.f"). Only a reader that tells the percent signs of running text from these
// ("50 % de", "% done") may take every form.
enum class Reading { listed, every };

// The placeholder whose "%" stands at byte `at` of the text, if one does.
std::optional<FormatSpecifier> readAt(std::string_view text, std::size_t at,
                                      Reading reading = Reading::listed);

// Walks the "%" signs of a text split into its characters: `onDoubled` for each "%%"; for any other
// sign, `onSign` gets its character's index and what reads as a placeholder from it, and answers
// whether that placeholder is taken, so the walk goes on after it, or the sign stands alone.
void forEachPercentSign(std::string_view text, const std::vector<std::string_view>& characters,
                        Reading reading, const std::function<void()>& onDoubled,
                        const std::function<bool(std::size_t, std::optional<FormatSpecifier>&)>& onSign);

// "int", "uint", "hex" + conversion, "float", or the type itself.
std::string typeClass(std::string_view type);

// The type classes of all placeholders, sorted ascending: equal for texts with the same placeholders.
std::vector<std::string> signature(std::string_view text);

// The argument number of the first integer placeholder: its position, else its 1-based place.
std::optional<std::int64_t> countArgument(std::string_view text);

// The type of the first integer placeholder.
std::optional<std::string> countValueType(std::string_view text);

} // namespace orvel::FormatSpecifiers
