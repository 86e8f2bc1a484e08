/*
 * Decodes a project's JSON from a SIMD parser's document into a TranslationProject. Each function
 * walks its object's keys, ignores keys it does not name, and lets a repeated key overwrite an
 * earlier one. A required field that is missing, or a raw value the strict decoding does not know,
 * throws Refused; quickDecode turns that, or a failed parse, into nothing. Control descends from
 * project into translations, translation and style. `kept` decides how much is held: anything but
 * Kept::all reduces each translation through compared and keeps the recorded English ids with
 * empty texts.
 */
#include "engine/apps/ProjectReader.h"

#include <map>
#include <string>

#include "core/Date.h"
#include "core/QuickJsonReading.h"

namespace orvel::ProjectReader {
namespace {

using namespace QuickJson;
using TextMap = std::map<std::string, std::string>;
using Kept = TranslationProject::Kept;

// A project is a few levels deep; anything deeper lies in keys the decoding ignores, and is left to it.
constexpr std::size_t maximumDepth = 64;

// Without `keepTexts` each key keeps the empty text, its own text only checked.
TextMap textMap(element value, bool keepTexts = true) {
    TextMap out;
    for (auto [key, child] : asObject(value)) {
        const std::string_view text = asText(child);
        // A repeated key keeps its last text, by insert_or_assign.
        out.insert_or_assign(std::string(key), keepTexts ? std::string(text) : std::string());
    }
    return out;
}

// A raw value the strict decoding knows, else refused.
template <class T, class FromRaw> T rawValued(element value, FromRaw fromRaw) {
    const std::optional<T> decoded = fromRaw(asText(value));
    // The Refused thrown here escapes to quickDecode, which then gives nothing for the whole
    // project.
    if (!decoded)
        throw Refused{};
    return *decoded;
}

// A required field that is missing or ends null is refused.
void require(bool present) {
    if (!present)
        throw Refused{};
}

StringTranslation translation(element value) {
    StringTranslation out;
    // Each flag turns true once its field is assigned, and require checks all three after every
    // key is seen, so their order in the object does not matter.
    bool hasOrigin = false, hasSource = false, hasUpdated = false;
    for (auto [key, child] : asObject(value)) {
        if (key == "text") {
            assignLeaf(&out.text, child, asText);
        } else if (key == "plural") {
            // Reset first, so that a null plural, or a repeated key ending null, leaves none
            // rather than an earlier map.
            out.plural.reset();
            if (!child.is_null())
                out.plural = textMap(child);
        } else if (key == "origin") {
            assignRequired(out.origin, hasOrigin, child, [](element v) {
                return rawValued<StringTranslation::Origin>(v, originFromRawValue);
            });
        } else if (key == "model") {
            assignLeaf(&out.model, child, asText);
        } else if (key == "source") {
            assignRequired(out.source, hasSource, child, asText);
        } else if (key == "updated") {
            assignRequired(out.updated, hasUpdated, child,
                           [](element v) { return rawValued<Date>(v, Dates::parseIso8601); });
        }
    }
    require(hasOrigin && hasSource && hasUpdated);
    return out;
}

// What a comparison reads of a translation: one decoded whole is reduced at once, so that only one is
// ever held whole.
StringTranslation compared(StringTranslation whole) {
    // Stands for the characters of a translation that has some.
    constexpr std::string_view someText = "*";
    StringTranslation out;
    // Example: text "Bonjour" becomes "*", while an empty translation keeps empty text; plural and
    // model stay at their defaults, so only emptiness, origin, source and updated survive.
    if (!whole.isEmpty())
        out.text = std::string(someText);
    out.origin = whole.origin;
    out.source = std::move(whole.source);
    out.updated = whole.updated;
    return out;
}

std::map<std::string, StringTranslation> translations(element value, Kept kept) {
    std::map<std::string, StringTranslation> out;
    for (auto [key, child] : asObject(value)) {
        // Each entry is decoded in full first, so its required fields are checked whatever `kept`
        // is, and only then reduced.
        StringTranslation read = translation(child);
        out.insert_or_assign(std::string(key),
                             kept == Kept::all ? std::move(read) : compared(std::move(read)));
    }
    return out;
}

TranslationStyle style(element value) {
    TranslationStyle out;
    bool hasTerms = false, hasAddress = false;
    for (auto [key, child] : asObject(value)) {
        if (key == "terms") {
            assignRequired(out.terms, hasTerms, child, [](element v) {
                return rawValued<TranslationStyle::Terms>(v, termsFromRawValue);
            });
        } else if (key == "address") {
            assignRequired(out.address, hasAddress, child, [](element v) {
                return rawValued<TranslationStyle::Address>(v, addressFromRawValue);
            });
        }
    }
    require(hasTerms && hasAddress);
    return out;
}

// An optional field whose absence or null gives its empty value.
template <class T, class Decode> void assignOrEmpty(T& field, element value, Decode decode) {
    field = value.is_null() ? T{} : decode(value);
}

TranslationProject project(element value, Kept kept) {
    // Shared by translations and retired, so both are reduced alike under the same `kept`.
    const auto keptTranslations = [kept](element v) { return translations(v, kept); };
    TranslationProject out;
    bool hasApp = false, hasLanguage = false;
    for (auto [key, child] : asObject(value)) {
        if (key == "app") {
            assignRequired(out.app, hasApp, child, asText);
        } else if (key == "language") {
            assignRequired(out.language, hasLanguage, child, asText);
        } else if (key == "translations") {
            assignOrEmpty(out.translations, child, keptTranslations);
        } else if (key == "style") {
            assignOrEmpty(out.style, child, style);
        } else if (key == "terms") {
            assignOrEmpty(out.terms, child, [](element v) { return textMap(v); });
        } else if (key == "sourceText") {
            // Without Kept::all only the ids of the recorded English are kept, each with the empty
            // text.
            out.sourceText.reset();
            if (!child.is_null())
                out.sourceText = textMap(child, kept == Kept::all);
        } else if (key == "appVersion") {
            assignLeaf(&out.appVersion, child, asText);
        } else if (key == "retired") {
            assignOrEmpty(out.retired, child, keptTranslations);
        }
    }
    // Only app and language are required; translations, style, terms and retired stay empty when
    // absent.
    require(hasApp && hasLanguage);
    return out;
}

} // namespace

std::optional<TranslationProject> quickDecode(std::string_view text, Kept kept, std::size_t readableAfter) {
    // A fresh parser for each call, allowed the largest document size the library takes.
    simdjson::dom::parser parser(simdjson::SIMDJSON_MAXSIZE_BYTES);
    const std::optional<element> document = QuickJson::parse(parser, text, maximumDepth, readableAfter);
    if (!document)
        return std::nullopt;
    try {
        return project(*document, kept);
    } catch (const Refused&) {
        return std::nullopt;
    }
}

} // namespace orvel::ProjectReader
