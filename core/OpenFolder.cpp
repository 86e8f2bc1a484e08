/*
 * Opens folders as descriptors, and the later reads, writes, renames and listings run relative to
 * that descriptor instead of a path. openBelow walks from the root one component at a time,
 * opening each without following a link and creating missing ones when asked, so a link from the
 * root down is refused rather than followed. Writes go through FolderWrites, which works on the
 * OpenFolder itself. Descriptor closes a descriptor on every early exit until release() hands it
 * to the OpenFolder.
 */
#include "core/OpenFolder.h"

#include <cerrno>
#include <memory>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileCalls.h"
#include "core/FileIO.h"
#include "core/FolderWrites.h"
#include "core/PathComponent.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// The code is `error` in the generic category, so callers can compare it with std::errc values, as
// writeNewFile does with file_exists.
[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

int openFolderAt(int parent, const char* name, bool followLink) {
    return FileCalls::current().openFolder(parent, name, followLink);
}

// With O_DIRECTORY the system reports a link like a file (ENOTDIR); a link is told apart, since it is
// what a hostile folder would hold.
[[noreturn]] void failToOpen(int parent, const char* name, const fs::path& path, int error) {
    struct stat status {};
    // Both cases are reported as ELOOP, the too_many_symbolic_link_levels the header promises; any
    // other error, ENOTDIR for a real file included, is passed on as it came.
    if (error == ELOOP || (error == ENOTDIR && ::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                           S_ISLNK(status.st_mode)))
        fail("A symbolic link in an app's data folder is not followed", path, ELOOP);
    fail("Cannot open the folder", path, error);
}

// Owns one descriptor, -1 for none, and closes it when replaced or destroyed, so a throw during
// openBelow's walk leaves nothing open.
class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

  private:
    int m_fd;
};

} // namespace

OpenFolder OpenFolder::open(const fs::path& path) {
    const int fd = openFolderAt(AT_FDCWD, path.c_str(), true);
    if (fd < 0)
        failToOpen(AT_FDCWD, path.c_str(), path, errno);
    return OpenFolder(fd, path);
}

OpenFolder OpenFolder::openBelow(const fs::path& root, const fs::path& path, bool create) {
    // Example: root "/data/app" and path "/data/app/./cache" give "cache"; "/data/other" gives
    // "../other" and is refused. A path equal to root gives "." and opens root itself; an empty
    // result comes when the two cannot be related, such as one absolute and one relative.
    const fs::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    if (relative.empty() || *relative.begin() == "..")
        fail("The path lies outside the app's data folder", path, EINVAL);
    // Only the folders above root are created by path, following links; root and everything below
    // it are created one at a time with mkdir and mkdirat.
    if (create)
        fs::create_directories(root.parent_path());
    fs::path current = root;
    Descriptor folder(openFolderAt(AT_FDCWD, root.c_str(), false));
    // EEXIST from another creator is accepted, and the second open still refuses a link that took
    // the name meanwhile.
    if (folder.get() < 0 && errno == ENOENT && create) {
        if (::mkdir(root.c_str(), 0777) != 0 && errno != EEXIST)
            fail("Cannot create the folder", root, errno);
        folder.reset(openFolderAt(AT_FDCWD, root.c_str(), false));
    }
    if (folder.get() < 0)
        failToOpen(AT_FDCWD, root.c_str(), root, errno);
    // Each component is opened relative to the previous descriptor, so a link swapped in above it
    // after it was opened cannot redirect the walk.
    for (const auto& component : relative) {
        // Normalizing leaves "." only when path equals root, and a trailing separator can leave an
        // empty component.
        if (component == "." || component.empty())
            continue;
        current /= component;
        int next = openFolderAt(folder.get(), component.c_str(), false);
        if (next < 0 && errno == ENOENT && create) {
            if (::mkdirat(folder.get(), component.c_str(), 0777) != 0 && errno != EEXIST)
                fail("Cannot create the folder", current, errno);
            next = openFolderAt(folder.get(), component.c_str(), false);
        }
        if (next < 0)
            failToOpen(folder.get(), component.c_str(), current, errno);
        // The parent's descriptor is closed only once the child is open.
        folder.reset(next);
    }
    // release() leaves -1 behind, so Descriptor's destructor closes nothing and the OpenFolder
    // alone owns the descriptor.
    return OpenFolder(folder.release(), path);
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    // Moving onto itself would otherwise close its own descriptor and then keep it.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

OpenFolder::~OpenFolder() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void OpenFolder::replaceFile(const std::string& name, std::string_view data) const {
    replaceFile(name, [data](const ByteSink& write) { write(data); });
}

void OpenFolder::replaceFile(const std::string& name, const ByteProducer& produce) const {
    FolderWrites writes(*this);
    writes.replace(name, produce);
    writes.commit();
}

// A create whose name exists fails in commit() with file_exists, which becomes false; every other
// failure is rethrown.
bool OpenFolder::writeNewFile(const std::string& name, std::string_view data) const {
    FolderWrites writes(*this);
    writes.create(name, data);
    try {
        writes.commit();
    } catch (const fs::filesystem_error& error) {
        if (error.code() == std::errc::file_exists)
            return false;
        throw;
    }
    return true;
}

OpenFolder::EntryKind OpenFolder::entryKind(const std::string& name) const {
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW looks at a link itself, so a link comes out as other; any failure but
    // ENOENT, such as EACCES, also gives other.
    if (::fstatat(m_fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? EntryKind::missing : EntryKind::other;
    if (S_ISREG(status.st_mode))
        return EntryKind::file;
    if (S_ISDIR(status.st_mode))
        return EntryKind::folder;
    return EntryKind::other;
}

std::optional<std::string> OpenFolder::readFile(const std::string& name) const {
    if (!isSafePathComponent(name))
        return std::nullopt;
    return FileIO::readInFolderIfPresent(m_fd, name);
}

bool OpenFolder::readFileInPieces(const std::string& name, const ByteSink& sink) const {
    return isSafePathComponent(name) && FileIO::readInFolderInPieces(m_fd, name, sink);
}

int OpenFolder::renameWithoutReplacing(const std::string& from, const std::string& to) const {
    if (!isSafePathComponent(from) || !isSafePathComponent(to))
        return EINVAL;
    return FileCalls::current().renameWithoutReplacing(m_fd, from, to) == 0 ? 0 : errno;
}

std::vector<std::string> OpenFolder::entryNames() const {
    std::vector<std::string> names;
    // The listing reads through a descriptor of its own, which closedir() closes.
    const int listing = ::dup(m_fd);
    if (listing < 0)
        return names;
    // If fdopendir fails it has not taken the duplicate, so it is closed here; once it succeeds,
    // closedir owns it.
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::fdopendir(listing), ::closedir);
    if (!directory) {
        ::close(listing);
        return names;
    }
    ::rewinddir(directory.get());
    while (const dirent* entry = ::readdir(directory.get())) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

} // namespace orvel
