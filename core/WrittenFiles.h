#pragma once
// The files this process wrote last, or read whole, so that a writer can tell whether a file is still the
// one it wrote or read or someone else has changed it since. A file is known by its stamp and, where the
// stamp alone cannot tell, by a hash of its bytes (ContentHash): an edit made within the same tick of the
// file system's clock as this process's last look, and of the same size, leaves the stamp as it was. Safe
// to use from any thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

#include "core/FileStamp.h"

namespace orvel::WrittenFiles {

// Records the file as it is now as this process's own last write, known by its stamp alone.
void remember(const std::filesystem::path& path);
// Records the file as it is now as this process's own last write of the bytes whose ContentHash is
// `content`.
void rememberWritten(const std::filesystem::path& path, std::uint64_t content);

// What a reading of the file saw as it began, before the file was read.
struct Reading {
    std::optional<FileStamp> stamp;
    // Whether a later change cannot leave the file with this stamp.
    bool settled = false;
    // The records made so far.
    std::uint64_t after = 0;
};
Reading beginReading(const std::filesystem::path& path);
// What a reading found: the ContentHash of the bytes, and whether they decoded.
struct Found {
    std::uint64_t content = 0;
    bool sound = true;
};
// Records the file as the reading begun with `reading` found it, none when there was no file. Dropped
// when a write or another reading recorded the file since the reading began: that record is newer.
void rememberRead(const std::filesystem::path& path, const Reading& reading, std::optional<Found> found);

// The file may now hold the bytes whose ContentHash is `content`, without another program having put them
// there: this process's own, of a write that failed after the file took its name, or another program's
// that were just kept aside. A comparison that finds them takes the file for unchanged.
void accept(const std::filesystem::path& path, std::uint64_t content);

// Drops the record: the file is no longer vouched for as this process's own, whatever its stamp. For a
// file whose reading failed, since a permission change or a read error leaves its stamp as it was.
void forget(const std::filesystem::path& path);

// Whether the file still has the stamp remember() found; false for a file never recorded, one that is
// gone, and one that another program replaced or rewrote.
bool isUnchanged(const std::filesystem::path& path);

enum class Since {
    // Nothing is recorded of the file.
    unknown,
    // The file is as this process last read or wrote it (or as accept() allows); none is still none.
    unchanged,
    // Another program changed, replaced, removed or created it.
    changed,
};
struct Comparison {
    Since since = Since::unknown;
    // For an unchanged file: whether its bytes decoded when this process last read or wrote them.
    bool sound = true;
};
// The file as it stands against its record. Its stamp tells, but where it cannot (the stamp changed, or
// was recorded so soon after the file's last change that another change might keep it), the ContentHash
// of its bytes that `hash` gives (none when the file cannot be read) is compared with the one recorded.
Comparison compare(const std::filesystem::path& path,
                   const std::function<std::optional<std::uint64_t>()>& hash);

} // namespace orvel::WrittenFiles
