#include "core/FolderWrites.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "core/FileCalls.h"
#include "core/OpenFolder.h"
#include "core/PathComponent.h"
#include "core/StringsFiles.h"
#include "core/TaskGroup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvel {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const fs::path& path, int error) {
    throw fs::filesystem_error(what, path, std::error_code(error, std::generic_category()));
}

void writeAll(FileCalls& calls, int file, std::string_view data, const fs::path& path) {
    while (!data.empty()) {
        const ssize_t written = calls.write(file, data);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            fail("Cannot write the file", path, errno);
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Writes everything `produce` makes; the file stays open, to be flushed with the others.
void produceAll(FileCalls& calls, int file, const ByteProducer& produce, const fs::path& path) {
    // A producer that swallows a failed write must not get its cut-short file renamed into place.
    std::exception_ptr writeFailure;
    produce([&](std::string_view piece) {
        if (writeFailure)
            std::rethrow_exception(writeFailure);
        try {
            writeAll(calls, file, piece, path);
        } catch (...) {
            writeFailure = std::current_exception();
            throw;
        }
    });
    if (writeFailure)
        std::rethrow_exception(writeFailure);
}

// Flushes the file to disk and closes it, which is closed also when the flush fails.
void flushAndClose(FileCalls& calls, int file, const fs::path& path) {
    // Flushed before any rename, so that no rename can expose an empty or partial file after a crash.
    if (calls.syncFile(file) != 0) {
        const int error = errno;
        calls.close(file);
        fail("Cannot flush the file to disk", path, error);
    }
    // Closing reports the last write errors of some file systems, so its result counts.
    if (calls.close(file) != 0)
        fail("Cannot write the file", path, errno);
}

// A flush waits for the disk, not the processor, and the file system joins the flushes under way at the
// same moment into one commit of its journal: flushed one after another, every file pays for a commit
// of its own (a few ms each, far more on a busy disk), at once they pay for about one.
constexpr int flushesAtOnce = 16;
// Written files wait open for the flush that joins them; once this many wait they are flushed together
// before more are written, so that an app of many tables cannot take every descriptor the process has.
constexpr std::size_t openAtMost = 64;

// Runs flush(0) to flush(count - 1) at once, a few at a time, and on the calling thread one after another
// when no thread can be had; the first failure is thrown once the others under way have ended.
void flushAtOnce(std::size_t count, const std::function<void(std::size_t)>& flush) {
    std::vector<char> flushed(count, 0);
    try {
        TaskGroup::run(count, flushesAtOnce, [&](std::size_t index, std::stop_token) {
            flush(index);
            flushed[index] = 1;
        });
    } catch (const fs::filesystem_error&) {
        throw;
    } catch (const std::system_error&) {
        for (std::size_t index = 0; index < count; ++index)
            if (!flushed[index])
                flush(index);
    }
}

// The temporary files that writes of this process have made and not yet renamed or removed. Each name
// is new (its UUID), so the name alone tells one apart, and a name that is not here now never will be.
class TemporariesInFlight {
  public:
    static TemporariesInFlight& shared() {
        // Never destroyed: a write may still end while the program's statics go.
        static TemporariesInFlight* const registry = new TemporariesInFlight;
        return *registry;
    }
    void add(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_names.insert(name);
    }
    void remove(const std::string& name) {
        std::lock_guard lock(m_mutex);
        m_names.erase(name);
    }
    bool contains(const std::string& name) {
        std::lock_guard lock(m_mutex);
        return m_names.contains(name);
    }

  private:
    std::mutex m_mutex;
    std::set<std::string> m_names;
};

// A temporary file's writer holds a lock on it from just after creating it until it is closed, so that
// the writes of other processes into the same folder leave it alone. The lock is taken an instant after
// the file exists; a file younger than this may be in that instant, and is never taken for a leftover.
constexpr std::chrono::seconds lockTakenWithin{30};

void holdWhileWriting(int file) {
    // A fresh file that nothing else has open: this cannot wait. Where locks are not supported, the age
    // alone keeps the file.
    ::flock(file, LOCK_EX | LOCK_NB);
}

// Removes the temporary file `name` unless some process may still be writing it: one that holds its
// lock, or one too young to tell. Only a regular file, never through a link.
void removeIfNoWriterHolds(FileCalls& calls, int folder, const std::string& name) {
    const int file = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    struct stat status {};
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (::fstat(file, &status) == 0 && S_ISREG(status.st_mode) &&
        now - std::chrono::seconds(status.st_mtim.tv_sec) - std::chrono::nanoseconds(status.st_mtim.tv_nsec) >
            lockTakenWithin &&
        ::flock(file, LOCK_EX | LOCK_NB) == 0)
        // Removed while the lock is held: a writer cannot take it up in between.
        calls.remove(folder, name);
    ::close(file);
}

} // namespace

FolderWrites::FolderWrites(const OpenFolder& folder) : m_folder(folder) {}

FolderWrites::~FolderWrites() {
    FileCalls& calls = FileCalls::current();
    for (std::size_t step = m_made; step < m_steps.size(); ++step) {
        if (m_steps[step].file >= 0)
            calls.close(m_steps[step].file);
        if (m_steps[step].temporary)
            discard(calls, *m_steps[step].temporary);
    }
}

void FolderWrites::discard(FileCalls& calls, const std::string& temporary) const {
    calls.remove(m_folder.m_fd, temporary);
    TemporariesInFlight::shared().remove(temporary);
}

void FolderWrites::removeStaleTemporaries() const {
    removeStaleTemporaries(FileCalls::current());
}

void FolderWrites::removeStaleTemporaries(FileCalls& calls) const {
    for (const std::string& name : m_folder.entryNames())
        if (StringsFiles::isTemporaryName(name) && !TemporariesInFlight::shared().contains(name))
            removeIfNoWriterHolds(calls, m_folder.m_fd, name);
}

void FolderWrites::replace(const std::string& name, std::string_view data) {
    replace(name, [data](const ByteSink& write) { write(data); });
}

void FolderWrites::replace(const std::string& name, const ByteProducer& produce) {
    if (!isSafePathComponent(name))
        fail("The name is not a plain file name", m_folder.path() / name, EINVAL);
    FileCalls& calls = FileCalls::current();
    std::string temporary = StringsFiles::temporaryName(name);
    const fs::path temporaryPath = m_folder.path() / temporary;
    // Known before it exists: another write into this folder must not take it for a stale one.
    TemporariesInFlight::shared().add(temporary);
    const int file = calls.createFile(m_folder.m_fd, temporary);
    if (file < 0) {
        const int error = errno;
        TemporariesInFlight::shared().remove(temporary);
        fail("Cannot create the file", temporaryPath, error);
    }
    holdWhileWriting(file);
    try {
        produceAll(calls, file, produce, temporaryPath);
    } catch (...) {
        calls.close(file);
        discard(calls, temporary);
        throw;
    }
    m_steps.push_back({name, std::move(temporary), file});
    if (static_cast<std::size_t>(
            std::count_if(m_steps.begin() + static_cast<std::ptrdiff_t>(m_made), m_steps.end(),
                          [](const Step& step) { return step.file >= 0; })) == openAtMost)
        flush();
}

void FolderWrites::create(const std::string& name, std::string_view data) {
    replace(name, data);
    m_steps.back().replacing = false;
}

void FolderWrites::remove(const std::string& name) {
    if (isSafePathComponent(name))
        m_steps.push_back({name, std::nullopt});
}

void FolderWrites::flush() {
    if (m_flushFailure)
        std::rethrow_exception(m_flushFailure);
    FileCalls& calls = FileCalls::current();
    std::vector<Step*> open;
    for (std::size_t step = m_made; step < m_steps.size(); ++step)
        if (m_steps[step].file >= 0)
            open.push_back(&m_steps[step]);
    const auto flushStep = [&](Step& step) {
        flushAndClose(calls, std::exchange(step.file, -1), m_folder.path() / *step.temporary);
    };
    try {
        if (open.size() == 1)
            flushStep(*open.front());
        else
            flushAtOnce(open.size(), [&](std::size_t index) {
                // The calls a test stands in for reach every thread of the flush.
                const FileCalls::Substitute sameCalls(calls);
                flushStep(*open[index]);
            });
    } catch (...) {
        m_flushFailure = std::current_exception();
        throw;
    }
}

void FolderWrites::commit() {
    if (m_made == m_steps.size())
        return;
    flush();
    FileCalls& calls = FileCalls::current();
    for (; m_made < m_steps.size(); ++m_made) {
        const Step& step = m_steps[m_made];
        if (!step.temporary)
            calls.remove(m_folder.m_fd, step.name);
        else if ((step.replacing
                      ? calls.rename(m_folder.m_fd, *step.temporary, step.name)
                      : calls.renameWithoutReplacing(m_folder.m_fd, *step.temporary, step.name)) != 0) {
            const int error = errno;
            fail(step.replacing ? "Cannot replace the file" : "Cannot create the file",
                 m_folder.path() / step.name, error);
        } else
            TemporariesInFlight::shared().remove(*step.temporary);
    }
    m_steps.clear();
    m_made = 0;
    // What a write cut short by a kill or a power loss left is removed by the next write into the folder,
    // with the same flush.
    removeStaleTemporaries(calls);
    // The renames and removals live in the folder: only a flushed folder keeps them through a power loss.
    if (calls.syncFolder(m_folder.m_fd) != 0 && errno != EINVAL) {
        const int error = errno;
        fail("Cannot flush the folder to disk", m_folder.path(), error);
    }
}

} // namespace orvel
