#pragma once
// A project file that another program changed since this process last read or wrote it (a sync folder
// bringing another machine's version, a backup restored over it, a person editing it by hand) holds what
// that program meant to keep. Before a save replaces it, that version is kept beside it as
// "<name>.changed", or, when that name is taken, as "<name>.changed-2", "<name>.changed-3" and so on, never
// over an earlier copy. Like the ".broken" copy of a file that does not decode (keepUndecodableFile), it
// is made in the folder the save holds open.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace orvel {

class OpenFolder;

// Keeps what the file `name` of `folder` (whose path is `file`) holds before a save replaces it: another
// program's version when the file changed since this process last read or wrote it (WrittenFiles), a file
// created where there was none included, and says so in the system log; a file that cannot be read there is
// moved to the copy's name whole. Otherwise, for a file this process never read or one that did not decode
// when it was read, what keepUndecodableFile keeps. A file removed meanwhile has nothing to keep. Returns the
// copy of another program's version, when one was made. Throws UnkeptFileError when no copy could be made,
// so that the caller does not replace the file, and the file error when a copy cannot be written.
std::optional<std::filesystem::path>
keepBeforeReplacing(const OpenFolder& folder, const std::string& name, const std::filesystem::path& file,
                    const std::function<bool(const std::string&)>& decodes);

} // namespace orvel
