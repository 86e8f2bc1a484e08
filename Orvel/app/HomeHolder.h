#pragma once
// Who holds a home folder's lock, as its lock file says and as this machine finds it, and the words that
// tell the person so. A holder that runs on this machine is waited for, never run beside: its links reach
// it as soon as it answers, or, where it listens in another session, once it ends. Only a holder that is
// no live process of this machine (a lock written on another machine, or by a process that is gone) may
// be opened beside, as the person chooses. A lock that no process holds on this machine is no holder's:
// the start that finds it takes it.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvel {

// What tells this machine, and this run of it, from others. The host name changes (a rename, a container
// sharing the home under its own name); the machine id does not.
struct Machine {
    QString hostName;
    QByteArray machineId;
    QByteArray bootId;

    static Machine thisOne();
};

struct HomeHolder {
    enum class Place {
        // A live process of this machine, listening where this start looks for it.
        thisSession,
        // A live process of this machine that listens in another session's runtime folder.
        otherSession,
        // The lock was written on another machine: another machine id, or another host name where either
        // has no machine id.
        otherMachine,
        // The lock was written on this machine by a process that no longer runs.
        gone,
        // The lock names a live process of this machine that does not hold it: it came with a copy of the
        // home folder, whose Orvel holds the original's, or the process number is another program's now.
        notHolding,
    };

    qint64 pid = 0;
    // The machine's name as the lock file gives it.
    QString machine;
    Place place = Place::thisSession;
    // Where an Orvel of another session keeps its socket: its runtime folder, or empty for the home's
    // state folder.
    QString socketFolder;
    // When the lock was written; invalid when unknown.
    QDateTime since;
    // No process holds the lock file, as the file lock tells on this machine's file system.
    bool unheld = false;

    // The holder named by the lock file `lockFile`, judged from `here`; nothing when it names none or
    // cannot be read.
    static std::optional<HomeHolder> of(const QString& lockFile, const Machine& here = Machine::thisOne());

    // A lock of this machine that nobody holds: the start takes it, as one whose holder was killed.
    bool isStale() const { return unheld && place != Place::otherMachine; }
    // Only a holder that cannot be reached as a live process of this machine is run beside.
    bool mayOpenAnyway() const { return place != Place::thisSession && place != Place::otherSession; }

    // For the person: the dialog's heading and who holds the home, since when, and what can be done.
    QString title() const;
    QString description() const;
};

// For the person, when the start that runs could neither lock the home nor listen for later starts (the
// state folder of the home is another user's or cannot be made, and the session has no private runtime
// folder): why a second Orvel could run beside this one for the same home. Nothing when it did either.
std::optional<QString> notGuarded(bool holdsLock, bool listening);

// For the person, when the lock this Orvel held was taken by `taker` (nothing when it names none): that
// this Orvel saves nothing more...
QString lockTakenReason(const std::optional<HomeHolder>& taker);
// ...and what each choice does to the files, quitting losing what `lostOnQuit` says.
QString lockTakenDescription(const std::optional<HomeHolder>& taker, const QString& lostOnQuit);

} // namespace orvel
