#pragma once
// Who holds a home folder's lock, as its lock file says, and the words that tell the person so: a start
// that cannot reach that Orvel says which machine and process hold the home and since when, so that the
// person can tell an Orvel that is only slow from one that ended long ago elsewhere (a home shared between
// machines, or restored from a backup) and open Orvel anyway.

#include <QDateTime>
#include <QString>

#include <optional>

class QLockFile;

namespace orvel {

struct HomeHolder {
    qint64 pid = 0;
    // The machine's name as the lock file gives it.
    QString machine;
    bool thisMachine = true;
    // When the lock was written; invalid when unknown.
    QDateTime since;

    // The holder of a lock held by another start; nothing when the file names none or cannot be read.
    static std::optional<HomeHolder> of(const QLockFile& lock);

    // For the person: who holds the home, since when, and what opening Orvel anyway means.
    QString description() const;
};

// For the person, when the start that runs could neither lock the home nor listen for later starts (the
// state folder of the home is another user's or cannot be made, and the session has no private runtime
// folder): why a second Orvel could run beside this one for the same home. Nothing when it did either.
std::optional<QString> notGuarded(bool holdsLock, bool listening);

} // namespace orvel
