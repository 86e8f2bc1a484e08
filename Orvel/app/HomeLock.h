#pragma once
// The lock file by which one Orvel holds a home folder (QLockFile), held so that it is never lost to
// another without a word: the file is removed at the end only while it is still the one this lock made
// (the same file, with the same content), never one another start put in its place, and a watch tells
// as soon as another has taken it. Its holder also holds a file lock on it (flock, as QLockFile takes),
// which tells on this machine whether anybody holds it, whatever its content says.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/types.h>

namespace orvel {

class HomeLock : public QObject {
    Q_OBJECT

  public:
    // How often watch() looks at the file: a start that took it is told of within this.
    static constexpr int watchIntervalMs = 1000;

    // Whether a process holds the lock file `file` by its file lock; unknown where the file cannot be
    // opened or its file system keeps no such locks.
    enum class Hold { held, free, unknown };
    static Hold holdOf(const QString& file);

    // The lock at `file`; an empty name holds nothing.
    explicit HomeLock(const QString& file, QObject* parent = nullptr);
    // Removes the file while it is still this lock's own; one that another start put in its place stays.
    ~HomeLock() override;

    const QString& fileName() const { return m_fileName; }
    bool isLocked() const { return m_lock && m_lock->isLocked(); }
    // Takes the lock when nobody holds it, or its holder ended without removing it (QLockFile).
    bool tryLock();
    QLockFile::LockError error() const;
    // Takes the lock from its holder as the person chose: the holder's file is removed, not opened, since a
    // holder that still runs keeps its file lock on the file it made, which a new file does not share.
    bool takeOver();
    // Takes a lock that nobody holds (holdOf() tells it free) but whose content QLockFile cannot judge
    // stale: one copied with a home, or written under another host name of this machine. Removes the file
    // only while it stays unheld, so a start that took it meanwhile keeps it.
    bool takeUnheld();
    // Stops the watch and removes the file while it is still this lock's own: the end, once nothing that
    // could make the lock again runs.
    void release();
    // The file at the lock's name is still the one this lock made.
    bool stillOwn() const;

    // Looks at the file every watchIntervalMs while locked: taken() comes once when another holds it. A
    // file that was removed by hand, or with its folder, is made again, since nobody else then holds the
    // home, and remade() comes.
    void watch();

  signals:
    void taken();
    void remade();

  private:
    struct Identity {
        dev_t device = 0;
        ino_t inode = 0;
        QByteArray content;
        bool operator==(const Identity&) const = default;
    };
    std::optional<Identity> identityNow() const;
    void check();
    // Lets go of a lock whose file is no longer its own without removing that file.
    void abandon();

    QString m_fileName;
    std::unique_ptr<QLockFile> m_lock;
    std::optional<Identity> m_made;
    QTimer m_watch;
};

} // namespace orvel
