#include "Orvel/app/HomeLock.h"

#include <QFile>

#include <cerrno>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Orvel/app/SingleInstance.h"

namespace orvel {
namespace {

// Far more than a lock file holds.
constexpr qint64 contentLimit = 4096;

std::unique_ptr<QLockFile> newLock(const QString& file) {
    if (file.isEmpty())
        return nullptr;
    auto lock = std::make_unique<QLockFile>(file);
    // A lock held for as long as Orvel runs is never stale by age, only when its holder is gone.
    lock->setStaleLockTime(0);
    return lock;
}

// The lock file at `path` opened for reading without following a link, or -1.
int openLockFile(const QByteArray& path) {
    const int descriptor = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

HomeLock::Hold HomeLock::holdOf(const QString& file) {
    const int descriptor = openLockFile(QFile::encodeName(file));
    if (descriptor < 0)
        return Hold::unknown;
    // A shared lock conflicts with the holder's exclusive one; it is let go of at once with the file.
    const Hold hold = ::flock(descriptor, LOCK_SH | LOCK_NB) == 0 ? Hold::free
                      : errno == EWOULDBLOCK                      ? Hold::held
                                                                  : Hold::unknown;
    ::close(descriptor);
    return hold;
}

HomeLock::HomeLock(const QString& file, QObject* parent)
    : QObject(parent), m_fileName(file), m_lock(newLock(file)) {
    m_watch.setInterval(watchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &HomeLock::check);
}

HomeLock::~HomeLock() {
    release();
}

bool HomeLock::tryLock() {
    if (!m_lock || !m_lock->tryLock(0))
        return false;
    m_made = identityNow();
    return true;
}

QLockFile::LockError HomeLock::error() const {
    return m_lock ? m_lock->error() : QLockFile::PermissionError;
}

bool HomeLock::takeOver() {
    if (!m_lock)
        return false;
    if (m_lock->isLocked())
        abandon();
    m_lock = newLock(m_fileName);
    return (QFile::remove(m_fileName) || !QFile::exists(m_fileName)) && tryLock();
}

bool HomeLock::takeUnheld() {
    if (!m_lock || m_lock->isLocked())
        return false;
    const QByteArray path = QFile::encodeName(m_fileName);
    const int descriptor = openLockFile(path);
    if (descriptor >= 0) {
        // Held by this start while it removes the file, so that no other start can hold it meanwhile; and
        // only the file opened, not one put under its name since.
        struct stat opened {};
        struct stat named {};
        const bool removed = ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                             ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0 &&
                             opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
                             ::unlink(path.constData()) == 0;
        ::close(descriptor);
        if (!removed)
            return false;
    }
    return tryLock();
}

void HomeLock::release() {
    m_watch.stop();
    if (!isLocked())
        return;
    if (stillOwn())
        m_lock->unlock();
    else
        abandon();
}

bool HomeLock::stillOwn() const {
    return isLocked() && m_made && identityNow() == m_made;
}

void HomeLock::watch() {
    m_watch.start();
}

std::optional<HomeLock::Identity> HomeLock::identityNow() const {
    const QByteArray path = QFile::encodeName(m_fileName);
    struct stat status {};
    if (::lstat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return Identity{status.st_dev, status.st_ino, file.read(contentLimit)};
}

void HomeLock::check() {
    if (!isLocked() || stillOwn())
        return;
    struct stat status {};
    if (::lstat(QFile::encodeName(m_fileName).constData(), &status) != 0 && errno == ENOENT) {
        abandon();
        m_lock = newLock(m_fileName);
        // The state folder may have gone with it (a reset, a cleaning tool): nobody else holds the home then
        // either.
        SingleInstance::privateFolder(
            std::filesystem::path(QFile::encodeName(m_fileName).toStdString()).parent_path());
        if (tryLock()) {
            emit remade();
            return;
        }
    }
    m_watch.stop();
    emit taken();
}

void HomeLock::abandon() {
    // Never destroyed: QLockFile's end removes the file under its name, which is another's now. Its
    // descriptor closes with the program.
    static auto* const abandoned = new std::vector<std::unique_ptr<QLockFile>>;
    abandoned->push_back(std::move(m_lock));
}

} // namespace orvel
