#include "engine/apps/ChangedFileCopy.h"

#include <cerrno>

#include "core/ContentHash.h"
#include "core/OpenFolder.h"
#include "core/SystemLog.h"
#include "core/WrittenFiles.h"
#include "engine/apps/UndecodableFileCopy.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A folder stuffed with copies is not searched further for a free name.
constexpr int mostCopies = 1000;

std::string changedCopy(const std::string& name, int number) {
    return name + ".changed" + (number > 1 ? "-" + std::to_string(number) : "");
}

// Whether `bytes` (none: the file cannot be read, and is moved) were kept as `copy`; false when that name
// was taken meanwhile.
bool keptAs(const OpenFolder& folder, const std::string& name, const std::string& copy,
            const std::optional<std::string>& bytes, const fs::path& file) {
    if (bytes)
        return folder.writeNewFile(copy, *bytes);
    // Renaming moves the entry itself: a link is not followed and a large or special file is not read.
    const int error = folder.renameWithoutReplacing(name, copy);
    if (error == EEXIST)
        return false;
    if (error != 0)
        throw UnkeptFileError(file, copy);
    return true;
}

std::optional<fs::path> keepChangedFile(const OpenFolder& folder, const std::string& name,
                                        const fs::path& file) {
    const OpenFolder::EntryKind kind = folder.entryKind(name);
    // Removed: the save writes it anew. A folder in its place makes the write itself fail.
    if (kind == OpenFolder::EntryKind::missing || kind == OpenFolder::EntryKind::folder)
        return std::nullopt;
    const std::optional<std::string> bytes = folder.readFile(name);
    for (int number = 1; number <= mostCopies; ++number) {
        const std::string copy = changedCopy(name, number);
        if (folder.entryKind(copy) != OpenFolder::EntryKind::missing ||
            !keptAs(folder, name, copy, bytes, file))
            continue;
        // Should this save fail after all, the next one finds the version already kept.
        if (bytes)
            WrittenFiles::accept(file, ContentHash::of(*bytes));
        SystemLog::info("Files", "\"" + file.string() +
                                     "\" was changed by another program; its version was kept as \"" + copy +
                                     "\" before it was replaced.");
        return folder.path() / copy;
    }
    throw UnkeptFileError(file, changedCopy(name, mostCopies + 1));
}

} // namespace

std::optional<fs::path> keepBeforeReplacing(const OpenFolder& folder, const std::string& name,
                                            const fs::path& file,
                                            const std::function<bool(const std::string&)>& decodes) {
    // Read a piece at a time: a large project is not held whole to be told from another program's.
    const WrittenFiles::Comparison found = WrittenFiles::compare(file, [&]() -> std::optional<std::uint64_t> {
        ContentHash hash;
        if (!folder.readFileInPieces(name, [&](std::string_view piece) { hash.add(piece); }))
            return std::nullopt;
        return hash.value();
    });
    if (found.since == WrittenFiles::Since::changed)
        return keepChangedFile(folder, name, file);
    // A file still as this process wrote it, or read it and found it sound, decodes.
    if (found.since == WrittenFiles::Since::unknown || !found.sound)
        keepUndecodableFile(folder, name, decodes);
    return std::nullopt;
}

} // namespace orvel
