/*
 * Reads regular files for the rest of the program. openRegular opens the path and keeps the
 * descriptor only for a regular file, giving its size. readToEnd then fills a std::string or
 * PaddedBytes, readInFolderInPieces streams the file to a sink, and RegularFile keeps it open for
 * positioned reads. Descriptor closes the descriptor however the read ends. Failures throw
 * std::system_error naming the path; the IfPresent and InFolder forms turn that into nothing or
 * false.
 */
#include "core/FileIO.h"

#include <algorithm>
#include <cerrno>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel::FileIO {
namespace {

[[noreturn]] void fail(const std::filesystem::path& path, std::errc error, const char* what) {
    throw std::system_error(std::make_error_code(error), path.string() + " " + what);
}

// The errno value becomes the error code; the message holds only the path.
[[noreturn]] void failWithErrno(const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), path.string());
}

// Opens without blocking (a FIFO opens at once instead of waiting for a writer) and keeps the
// descriptor only for a regular file. Returns the descriptor and the file's size.
// `folder` is a descriptor `path` is relative to, or AT_FDCWD.
std::pair<int, std::uint64_t> openRegular(const std::filesystem::path& path, Links links,
                                          int folder = AT_FDCWD) {
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of child processes.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    // O_NOFOLLOW refuses a link only at the last component; links in earlier folders of the path
    // are still followed.
    if (links == Links::refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do
        fd = ::openat(folder, path.c_str(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int error = errno;
        // Under O_NOFOLLOW this error is reported as a link at the file's own name, with a clearer
        // message.
        if (error == ELOOP && links == Links::refuse)
            fail(path, std::errc::too_many_symbolic_link_levels, "is a symbolic link, which is not followed");
        failWithErrno(path, error);
    }
    // Checks the open descriptor rather than the path, so the type tested is that of the file
    // actually opened, even if the name is swapped meanwhile.
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        failWithErrno(path, error);
    }
    // The descriptor is closed before throwing because nothing owns it yet.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            fail(path, std::errc::is_a_directory, "is a folder, not a file");
        fail(path, std::errc::invalid_argument, "is not a regular file");
    }
    return {fd, static_cast<std::uint64_t>(status.st_size)};
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { ::close(m_fd); }
    int get() const { return m_fd; }

  private:
    int m_fd;
};

// Reads the whole file into `bytes` (a buffer with size(), data() and resize()) and gives the number of
// bytes read. The file may grow while it is read: it is read to its end, but never past the cap.
template <class Buffer>
std::size_t readToEnd(const std::filesystem::path& path, int fd, std::uint64_t size,
                      std::uint64_t maximumSize, Buffer& bytes) {
    // Rejects a file already too large by its stat size, before allocating anything.
    if (size > maximumSize)
        fail(path, std::errc::file_too_large, "is larger than the files read here");
    // One byte more than the file holds: the read that finds its end needs room, and making room
    // after the whole file is in would copy all of it.
    bytes.resize(static_cast<std::size_t>(size) + 1);
    std::size_t filled = 0;
    while (true) {
        // A full buffer means the file outgrew its stat size. It grows by half or by 4096 bytes,
        // whichever is more, but never beyond maximumSize + 1. For example, a 10-byte file gets 11
        // bytes and then 4107 if an eleventh byte arrives. Filling that extra byte past the cap
        // triggers the failure on the next pass.
        if (filled == bytes.size()) {
            if (bytes.size() > maximumSize)
                fail(path, std::errc::file_too_large, "is larger than the files read here");
            const std::uint64_t grown = bytes.size() + std::max<std::size_t>(4096, bytes.size() / 2);
            bytes.resize(static_cast<std::size_t>(std::min(grown, maximumSize + 1)));
        }
        // A short read is normal; only a read returning 0 marks the end.
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno(path, errno);
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    if (filled > maximumSize)
        fail(path, std::errc::file_too_large, "is larger than the files read here");
    return filled;
}

} // namespace

std::string read(const std::filesystem::path& path, Links links, std::uint64_t maximumSize) {
    const auto [fd, size] = openRegular(path, links);
    const Descriptor file(fd);
    std::string bytes;
    // Shrinks to the bytes read, dropping the extra byte of room.
    bytes.resize(readToEnd(path, file.get(), size, maximumSize, bytes));
    return bytes;
}

// Capacity only grows. Every allocation adds m_padding bytes, so the padding always fits after
// size() without a copy. New room is left uninitialised.
void PaddedBytes::resize(std::size_t size) {
    // Growing keeps the bytes read so far and leaves the new room as it is: the reads fill it.
    if (size > m_capacity) {
        std::unique_ptr<char[]> grown(new char[size + m_padding]);
        std::copy_n(m_data.get(), m_size, grown.get());
        m_data = std::move(grown);
        m_capacity = size;
    }
    m_size = size;
}

PaddedBytes readPadded(const std::filesystem::path& path, std::size_t padding, Links links,
                       std::uint64_t maximumSize) {
    const auto [fd, size] = openRegular(path, links);
    const Descriptor file(fd);
    PaddedBytes bytes(padding);
    bytes.resize(readToEnd(path, file.get(), size, maximumSize, bytes));
    // Writes the zeros into the padding room that resize() always allocates.
    std::fill_n(bytes.data() + bytes.size(), padding, '\0');
    return bytes;
}

std::optional<std::string> readIfPresent(const std::filesystem::path& path, Links links,
                                         std::uint64_t maximumSize) {
    // Any system_error gives nothing, not only a missing file: also a refused link, no permission,
    // a non-regular file or one over the cap.
    try {
        return read(path, links, maximumSize);
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

std::optional<std::string> readInFolderIfPresent(int folder, const std::string& name,
                                                 std::uint64_t maximumSize) {
    try {
        const auto [fd, size] = openRegular(name, Links::refuse, folder);
        const Descriptor file(fd);
        std::string bytes;
        bytes.resize(readToEnd(name, file.get(), size, maximumSize, bytes));
        return bytes;
    } catch (const std::system_error&) {
        return std::nullopt;
    }
}

bool readInFolderInPieces(int folder, const std::string& name, const ByteSink& sink,
                          std::uint64_t maximumSize) {
    constexpr std::size_t pieceSize = 256 * 1024;
    try {
        const auto [fd, size] = openRegular(name, Links::refuse, folder);
        const Descriptor file(fd);
        // A file over the cap by its stat size hands nothing to the sink.
        if (size > maximumSize)
            return false;
        const auto piece = std::make_unique<char[]>(pieceSize);
        std::uint64_t total = 0;
        while (true) {
            const ssize_t got = ::read(file.get(), piece.get(), pieceSize);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                return false;
            if (got == 0)
                return true;
            // The cap is checked before the piece is handed over, so the sink never gets bytes
            // past it. Pieces already handed stay handed.
            total += static_cast<std::uint64_t>(got);
            if (total > maximumSize)
                return false;
            // A std::system_error thrown by the sink also ends in false; other exceptions
            // propagate.
            sink(std::string_view(piece.get(), static_cast<std::size_t>(got)));
        }
    } catch (const std::system_error&) {
        return false;
    }
}

// The size is taken at open and never refreshed.
RegularFile::RegularFile(const std::filesystem::path& path, Links links) {
    std::tie(m_fd, m_size) = openRegular(path, links);
}

RegularFile::~RegularFile() {
    ::close(m_fd);
}

std::optional<std::string> RegularFile::read(std::uint64_t offset, std::uint64_t length) const {
    // Written so that offset + length cannot overflow. With m_size 100, offset 90 and length 20,
    // 20 > 10 gives nothing.
    if (offset > m_size || length > m_size - offset)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(length), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        // pread leaves the descriptor's position alone, so reads at different offsets do not
        // disturb each other.
        const ssize_t got =
            ::pread(m_fd, bytes.data() + filled, bytes.size() - filled, static_cast<off_t>(offset + filled));
        if (got < 0 && errno == EINTR)
            continue;
        // A 0 here means the file shrank below its recorded size.
        if (got <= 0)
            return std::nullopt;
        filled += static_cast<std::size_t>(got);
    }
    return bytes;
}

} // namespace orvel::FileIO
