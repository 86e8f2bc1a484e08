#include "Orvel/app/HomeLock.h"

#include <QFile>

#include <cerrno>
#include <vector>

#include <sys/stat.h>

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

} // namespace

HomeLock::HomeLock(const QString& file, QObject* parent)
    : QObject(parent), m_fileName(file), m_lock(newLock(file)) {
    m_watch.setInterval(watchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &HomeLock::check);
}

HomeLock::~HomeLock() {
    if (isLocked() && !stillOwn())
        abandon();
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
        if (tryLock())
            return;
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
