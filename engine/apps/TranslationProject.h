#pragma once
// All translations of one app into one language, with the chosen style and key terms.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Json.h"
#include "core/PrettyJsonWriter.h"
#include "core/SourceString.h"
#include "engine/apps/StringTranslation.h"
#include "engine/apps/TranslatableApp.h"
#include "engine/model/TranslationStyle.h"

namespace orvel {

class ProjectText;

struct TranslationProject {
    // What a reading keeps of a file's values.
    enum class Kept {
        all,
        // Only what StringChanges::compute reads, which gives the same changes for it: each translation's
        // text and plural forms only as whether they have characters (a stand-in text for those that
        // do), no model, and the recorded English only as the ids it holds. The file is checked as wholly
        // as for all, so that it is taken, or refused, alike.
        compared,
    };

    // The bundle identifier of the app.
    std::string app;
    // The target language code.
    std::string language;
    // String id to its current translation.
    std::map<std::string, StringTranslation> translations;
    TranslationStyle style;
    // English key term to the word chosen for it.
    std::map<std::string, std::string> terms;
    // The English of every string id when it was last recorded.
    std::optional<std::map<std::string, std::string>> sourceText;
    // The app version at that recording.
    std::optional<std::string> appVersion;
    // Translations of strings the app no longer has, under their old ids.
    std::map<std::string, StringTranslation> retired;

    // Only "app" and "language" are required; every other key may be absent (or null) and then takes
    // its empty or default value. A key that is present is decoded strictly.
    static TranslationProject fromJson(const json::Json& value);
    json::Json toJson() const;
    // The file's text: what OrvelProtocol::encode gives for toJson, written without building the tree.
    std::string encoded() const;
    // The same text written into `writer`; with `kept`, its entries are taken from the text kept of
    // the last encoding, told what changed since.
    void encode(PrettyJsonWriter& writer, ProjectText* kept = nullptr) const;

    // Records the English of every string to translate (the first of equal ids wins) and the app version
    // it belongs to, the base against which the next app update is compared.
    void recordSource(const std::vector<SourceString>& strings, const std::optional<std::string>& version);
    // The English recordSource records for `strings`, by string id.
    static std::map<std::string, std::string> sourceRecord(const std::vector<SourceString>& strings);

    // The app's project folder plus "<language>.json".
    static std::filesystem::path fileURL(const TranslatableApp& app, const std::string& language);

    // Whether what a reading gives is saved back later. Only then does the file as read become the version
    // the next save expects to find there: one that found it changed by another program keeps that
    // program's version aside. A reading that keeps less is never saved back.
    enum class Use { savedBack, lookedAt };

    // The stored project, or, when its file cannot be read or decoded, the one rebuilt from the
    // language's overlay. A language code that cannot name a file gives the empty project. Never fails.
    // A reading that keeps less can still give all of a file that only the strict decoding takes.
    static TranslationProject load(const TranslatableApp& app, const std::string& language,
                                   Kept kept = Kept::all, Use use = Use::savedBack);

    // Told of the copy a save kept of another program's version of the file, as soon as it is kept.
    using KeptAside = std::function<void(const std::filesystem::path& copy)>;

    // Replaces the file of the project's own language atomically, creating the project folder. A file
    // there that another program changed since this process last read or wrote it is first kept beside it
    // as "<language>.json.changed" (or "-2", "-3"... after it), and `keptAside` is told where; one this
    // process never read, or read and found undecodable, is kept once as "<language>.json.broken"
    // (keepBeforeReplacing). A file still as this process last wrote it, or read it and found it sound, is
    // not read again. Throws UnsafeNameError for a language code that cannot name a file,
    // UnkeptFileError, and encoding or file errors; the previous file stays intact on failure. With `kept`,
    // encoded as encode() does with it.
    void save(const TranslatableApp& app, ProjectText* kept = nullptr, const KeptAside& keptAside = {}) const;
};

} // namespace orvel
