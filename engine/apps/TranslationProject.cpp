/*
 * Reads and writes one app's translation project for one language, either as a JSON tree or
 * streamed through a PrettyJsonWriter in the key order the tree keeps. With a ProjectText, the
 * retired, recorded-English and translations entries are written by it instead of directly. The
 * English record is built in two steps: sortedToTranslate keeps the strings marked for translation
 * and sorts them by id, then recordedFrom turns that list into the map.
 */
#include "engine/apps/TranslationProject.h"

#include <algorithm>

#include "engine/apps/ProjectText.h"

namespace orvel {
namespace {

using Translations = std::map<std::string, StringTranslation>;
using TextMap = std::map<std::string, std::string>;

// Entries come out in ascending id order, because the map keeps its keys sorted.
void writeTranslations(PrettyJsonWriter& writer, const Translations& translations) {
    writer.beginObject();
    for (const auto& [id, translation] : translations) {
        writer.key(id);
        translation.write(writer);
    }
    writer.endObject();
}

// A string to record: its id and its English.
struct Recorded {
    std::string id;
    // Points into the caller's SourceString vector, so it is valid only while that vector lives;
    // recordedFrom copies the text out.
    const std::string* text;
};

// The strings to translate in id order, equal ids in the order they come: a record is built from them
// in one pass, each entry put after the last, instead of being looked up among tens of thousands.
std::vector<Recorded> sortedToTranslate(const std::vector<SourceString>& strings) {
    std::vector<Recorded> sorted;
    sorted.reserve(strings.size());
    for (const SourceString& string : strings)
        if (string.translate)
            sorted.push_back({string.id(), &string.text});
    // The sort is stable, so equal ids keep their input order, which is what lets recordedFrom
    // keep the first of them.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Recorded& a, const Recorded& b) { return a.id < b.id; });
    return sorted;
}

// The first of equal ids wins.
TextMap recordedFrom(std::vector<Recorded> sorted) {
    TextMap recorded;
    for (Recorded& string : sorted)
        recorded.emplace_hint(recorded.end(), std::move(string.id), *string.text);
    return recorded;
}

} // namespace

TranslationProject TranslationProject::fromJson(const json::Json& value) {
    TranslationProject project;
    project.app = json::required<std::string>(value, "app");
    project.language = json::required<std::string>(value, "language");
    project.translations = json::optional<Translations>(value, "translations").value_or(Translations{});
    project.style = json::optional<TranslationStyle>(value, "style").value_or(TranslationStyle{});
    project.terms = json::optional<TextMap>(value, "terms").value_or(TextMap{});
    // Unlike the other optional keys, an absent record stays empty rather than becoming an empty
    // map, so encode later omits the key altogether.
    project.sourceText = json::optional<TextMap>(value, "sourceText");
    project.appVersion = json::optional<std::string>(value, "appVersion");
    project.retired = json::optional<Translations>(value, "retired").value_or(Translations{});
    return project;
}

json::Json TranslationProject::toJson() const {
    json::Json out = json::Json::object();
    json::set(out, "app", app);
    json::set(out, "language", language);
    json::set(out, "translations", translations);
    json::set(out, "style", style);
    json::set(out, "terms", terms);
    json::set(out, "sourceText", sourceText);
    json::set(out, "appVersion", appVersion);
    json::set(out, "retired", retired);
    return out;
}

std::string TranslationProject::encoded() const {
    PrettyJsonWriter writer;
    encode(writer);
    return writer.take();
}

void TranslationProject::encode(PrettyJsonWriter& writer, ProjectText* kept) const {
    // The keys in the order the tree keeps them.
    writer.beginObject();
    writer.member("app", app);
    // The key is written only when a version was recorded.
    writer.memberIfPresent("appVersion", appVersion);
    writer.member("language", language);
    writer.key("retired");
    if (kept)
        kept->retired(writer, retired);
    else
        writeTranslations(writer, retired);
    // When no record exists, no "sourceText" key is written at all.
    if (sourceText) {
        writer.key("sourceText");
        if (kept)
            kept->recorded(writer, *sourceText);
        else
            writer.textMap(*sourceText);
    }
    writer.key("style");
    writer.value(style.toJson());
    writer.key("terms");
    writer.textMap(terms);
    writer.key("translations");
    if (kept)
        kept->translations(writer, translations);
    else
        writeTranslations(writer, translations);
    writer.endObject();
}

void TranslationProject::recordSource(const std::vector<SourceString>& strings,
                                      const std::optional<std::string>& version) {
    // The record and the version are replaced together, so neither is left from an earlier
    // recording.
    sourceText = sourceRecord(strings);
    appVersion = version;
}

std::map<std::string, std::string>
TranslationProject::sourceRecord(const std::vector<SourceString>& strings) {
    return recordedFrom(sortedToTranslate(strings));
}

} // namespace orvel
