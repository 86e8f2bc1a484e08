// Where a project is kept in the target app's data folder, and its loading and saving.

#include <optional>
#include <string_view>
#include <system_error>

#include "core/ByteSink.h"
#include "core/ContentHash.h"
#include "core/FileIO.h"
#include "core/FolderWrites.h"
#include "core/HomeWrites.h"
#include "core/OpenFolder.h"
#include "core/OrvelProtocol.h"
#include "core/PathComponent.h"
#include "core/PrettyJsonWriter.h"
#include "core/QuickJsonReading.h"
#include "core/WrittenFiles.h"
#include "engine/apps/ChangedFileCopy.h"
#include "engine/apps/OverlayWriter.h"
#include "engine/apps/ProjectReader.h"
#include "engine/apps/TranslationProject.h"
#include "engine/apps/UnsafeNameError.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::optional<TranslationProject> decoded(std::string_view bytes,
                                          TranslationProject::Kept kept = TranslationProject::Kept::all,
                                          std::size_t readableAfter = 0) {
    if (std::optional<TranslationProject> quick = ProjectReader::quickDecode(bytes, kept, readableAfter))
        return quick;
    // Everything the quick reading leaves aside, the strict decoding takes or refuses.
    try {
        return OrvelProtocol::decode<TranslationProject>(bytes);
    } catch (const json::DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

fs::path TranslationProject::fileURL(const TranslatableApp& app, const std::string& language) {
    return app.projectFolder() / (language + ".json");
}

TranslationProject TranslationProject::load(const TranslatableApp& app, const std::string& language,
                                            Kept kept, Use use) {
    // The rebuild reads nothing for a code or an identifier that cannot name a file, and gives the
    // empty project.
    if (isSafePathComponent(language) && isSafePathComponent(app.bundleIdentifier) &&
        app.hasNoLinks(app.projectFolder())) {
        const fs::path file = fileURL(app, language);
        const bool savedBack = use == Use::savedBack && kept == Kept::all;
        // Taken before the read: a file changed while it is read no longer has its stamp.
        const WrittenFiles::Reading reading = WrittenFiles::beginReading(file);
        // Read with room after the text, so that the quick reading parses it where it lies.
        std::optional<FileIO::PaddedBytes> bytes;
        bool missing = false;
        try {
            bytes.emplace(FileIO::readPadded(file, QuickJson::padding, FileIO::Links::refuse));
        } catch (const std::system_error& error) {
            missing = error.code() == std::errc::no_such_file_or_directory;
        }
        std::optional<TranslationProject> project;
        if (bytes)
            project = decoded(bytes->text(), kept, bytes->padding());
        // The file as read is what the next save expects to find: one that decodes is not read and decoded
        // again by it, one that does not is kept aside as it was, one created meanwhile is another
        // program's. A file that cannot be read is no longer vouched for.
        if (savedBack && bytes)
            WrittenFiles::rememberRead(
                file, reading, WrittenFiles::Found{ContentHash::of(bytes->text()), project.has_value()});
        else if (savedBack && missing)
            WrittenFiles::rememberRead(file, reading, std::nullopt);
        else if (savedBack)
            WrittenFiles::forget(file);
        if (project) {
            // The file's name says whose project it is: a language edited by hand inside would send
            // every later save of it, and its overlay, to another language's files.
            project->language = language;
            return std::move(*project);
        }
    }
    return OverlayWriter::read(app, language);
}

void TranslationProject::save(const TranslatableApp& app, ProjectText* kept,
                              const KeptAside& keptAside) const {
    requireSafeLanguageCode(language);
    const fs::path file = fileURL(app, language);
    HomeWrites::requireAllowed(file);
    // Opened once: an app that swaps the folder for a link meanwhile cannot redirect the write.
    const OpenFolder folder = app.openWithoutLinks(app.projectFolder());
    OverlayWriter::removeInterruptedWrites(app, language);
    const std::string name = file.filename().string();
    // Encoded straight into the temporary file: the text of a large project is never held whole. Its hash
    // is what tells the file from another program's version at the next save.
    ContentHash written;
    FolderWrites writes(folder);
    writes.replace(name, [this, kept, &written](const ByteSink& write) {
        PrettyJsonWriter writer([&](std::string_view piece) {
            written.add(piece);
            write(piece);
        });
        encode(writer, kept);
        writer.finish();
    });
    writes.flush();
    // Looked at only now, as the new text is about to take the name: what another program did to the file
    // up to this moment is kept. The rebuild from the overlay cannot give back retired entries, terms,
    // style or the recorded English.
    const std::optional<fs::path> copy = keepBeforeReplacing(
        folder, name, file, [](const std::string& existing) { return decoded(existing).has_value(); });
    if (copy && keptAside)
        keptAside(*copy);
    try {
        writes.commit();
    } catch (...) {
        // A failure after the rename leaves this process's own text there.
        WrittenFiles::accept(file, written.value());
        throw;
    }
    WrittenFiles::rememberWritten(file, written.value());
}

} // namespace orvel
