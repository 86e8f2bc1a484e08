/*
 * Reads a home's lock file and judges, from this machine's point of view, who holds the home, then
 * words what the dialogs say about it. HomeHolder::of takes the process id, host name, machine id
 * and boot id from the file's lines and asks HomeLock::holdOf whether any process holds the file.
 * It compares these with a Machine and probes the process and its environment to pick a Place,
 * which then chooses the title and description. The lock-taken texts join lockTakenReason, the
 * caller's lostOnQuit words and, only for a holder that may be run beside, an offer to take the
 * home back.
 */
#include "Orvel/app/HomeHolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>

#include <cerrno>
#include <csignal>

#include "Orvel/app/HomeLock.h"
#include "Orvel/app/SingleInstance.h"

namespace orvel {
namespace {

// Far more than a lock file holds: its process id, program, host name, machine id and boot id.
constexpr qint64 lockFileLimit = 4096;
// The environment of a process is a few kilobytes; a larger one is not read.
constexpr qint64 environmentLimit = 1 << 20;

// Signal 0 sends nothing and only checks the id: success, or EPERM for another user's process,
// means some process has this id, though not necessarily the one that wrote the lock.
bool isRunning(qint64 pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The folder an Orvel started with `runtime` as its session's runtime folder keeps its socket in, for a
// home whose state folder is `stateFolder` (SingleInstance::serverName()).
QString socketFolderFor(const QString& runtime, const QString& stateFolder) {
    // A runtime folder counts only when set and private; otherwise the socket lives in the state
    // folder, so an unset XDG_RUNTIME_DIR gives `stateFolder`.
    return !runtime.isEmpty() && SingleInstance::isPrivateFolder(runtime) ? runtime : stateFolder;
}

// The runtime folder process `pid` was started with; nothing when its environment cannot be read.
std::optional<QString> runtimeFolderOf(qint64 pid) {
    // Opening fails for a process that has ended or whose environment cannot be read, and then
    // nothing is returned, so the caller leaves the place as it was.
    QFile environment(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!environment.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The environment is NUL-separated entries of the form NAME=value.
    const QByteArray bytes = environment.read(environmentLimit);
    for (const QByteArray& entry : bytes.split('\0'))
        if (entry.startsWith("XDG_RUNTIME_DIR="))
            return QFile::decodeName(entry.mid(static_cast<qsizetype>(sizeof "XDG_RUNTIME_DIR=") - 1));
    // Absent variable gives an empty folder, not nothing, so socketFolderFor falls back to the
    // state folder.
    return QString();
}

// Uses the default locale's short format; an invalid time reads as "an unknown time".
QString whenText(const QDateTime& since) {
    return since.isValid() ? QLocale().toString(since, QLocale::ShortFormat)
                           : QCoreApplication::translate("Orvel", "an unknown time");
}

} // namespace

// QSysInfo returns an empty id where the platform gives none, and `of` then treats that side as
// having no id.
Machine Machine::thisOne() {
    return {QSysInfo::machineHostName(), QSysInfo::machineUniqueId(), QSysInfo::bootUniqueId()};
}

std::optional<HomeHolder> HomeHolder::of(const QString& lockFile, const Machine& here) {
    QFile file(lockFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // lines.value() gives an empty array for a missing index, so a short file leaves the later
    // fields empty instead of failing.
    const QList<QByteArray> lines = file.read(lockFileLimit).split('\n');
    HomeHolder holder;
    bool isNumber = false;
    holder.pid = lines.value(0).trimmed().toLongLong(&isNumber);
    // kill() with 0 or a negative id addresses groups of processes, so only a positive id is
    // judged.
    if (!isNumber || holder.pid <= 0)
        return std::nullopt;
    holder.machine = QString::fromUtf8(lines.value(2).trimmed());
    const QByteArray machineId = lines.value(3).trimmed();
    const QByteArray bootId = lines.value(4).trimmed();
    // The file's modification time stands for when the lock was written.
    holder.since = QFileInfo(lockFile).lastModified();
    const HomeLock::Hold hold = HomeLock::holdOf(lockFile);
    holder.unheld = hold == HomeLock::Hold::free;
    // The machine id decides where both have one: a host renamed while Orvel runs, or a container sharing
    // the home under its own name, is still this machine, and a home restored onto a new machine can bear
    // this machine's name.
    const bool sameMachine = !machineId.isEmpty() && !here.machineId.isEmpty()
                                 ? machineId == here.machineId
                                 : holder.machine.isEmpty() || holder.machine == here.hostName;
    // A boot id missing on either side counts as the same boot; only two differing ids prove a
    // reboot.
    const bool sameBoot = bootId.isEmpty() || here.bootId.isEmpty() || bootId == here.bootId;
    if (!sameMachine) {
        holder.place = Place::otherMachine;
    } else if (hold == HomeLock::Hold::free) {
        // A free lock whose process still runs in the same boot names an unrelated process; after
        // a reboot the same id is taken as gone, e.g. a lock from before a restart whose id 812
        // was given to another program.
        holder.place = sameBoot && isRunning(holder.pid) ? Place::notHolding : Place::gone;
    } else if (hold == HomeLock::Hold::unknown && (!sameBoot || !isRunning(holder.pid))) {
        holder.place = Place::gone;
    } else if (const std::optional<QString> runtime = runtimeFolderOf(holder.pid)) {
        const QString stateFolder = QFileInfo(lockFile).absolutePath();
        const QString theirs = socketFolderFor(*runtime, stateFolder);
        // The holder is reachable only when its socket folder equals the one this start would use;
        // equal folders keep thisSession.
        if (theirs != socketFolderFor(qEnvironmentVariable("XDG_RUNTIME_DIR"), stateFolder)) {
            holder.place = Place::otherSession;
            holder.socketFolder = theirs;
        }
    }
    return holder;
}

QString HomeHolder::title() const {
    // thisSession breaks out to the fallback heading below.
    switch (place) {
    case Place::thisSession:
        break;
    case Place::otherSession:
        return QCoreApplication::translate("Orvel", "Orvel is open in another session");
    case Place::otherMachine:
        return QCoreApplication::translate("Orvel", "Orvel is open on another computer");
    case Place::gone:
        return QCoreApplication::translate("Orvel", "Orvel ended without releasing this home folder");
    case Place::notHolding:
        return QCoreApplication::translate("Orvel", "Orvel’s lock of this home folder names another program");
    }
    return QCoreApplication::translate("Orvel", "Orvel is still busy");
}

QString HomeHolder::description() const {
    // Formatted once and used by every case.
    const QString when = whenText(since);
    switch (place) {
    case Place::thisSession:
        break;
    case Place::otherSession:
        // The two-argument arg fills %2 and %3 in one pass.
        return QCoreApplication::translate(
                   "Orvel",
                   "Orvel (process %1) has held this home folder since %2 in another session. It "
                   "listens in \u201c%3\u201d, which this start cannot reach, so your link cannot be "
                   "handed to it. Orvel opens here, with your link, as soon as that Orvel quits.")
            .arg(pid)
            .arg(when, socketFolder);
    case Place::otherMachine:
        return QCoreApplication::translate(
                   "Orvel", "Orvel on the computer \u201c%1\u201d (process %2) has held this home folder "
                            "since %3. If Orvel no longer runs there, it ended without releasing the folder, "
                            "and you can open Orvel here anyway. Two Orvels on one home folder can "
                            "overwrite each other\u2019s work.")
            .arg(machine)
            .arg(pid)
            .arg(when);
    case Place::gone:
        return QCoreApplication::translate("Orvel",
                                           "Orvel (process %1) held this home folder since %2 and no "
                                           "longer runs. You can open Orvel here.")
            .arg(pid)
            .arg(when);
    case Place::notHolding:
        // Here the time fills %1 and the process %2.
        return QCoreApplication::translate(
                   "Orvel", "The lock of this home folder, written at %1, names process %2, which runs but "
                            "holds no lock of this folder: the lock came with a copy of the home folder, "
                            "whose Orvel holds the original’s, or that process number is another "
                            "program’s now. Nobody holds this home folder, so Orvel opens here.")
            .arg(when)
            .arg(pid);
    }
    // Reached for thisSession: the holder is reachable and has not answered yet.
    return QCoreApplication::translate(
               "Orvel", "Orvel (process %1) has held this home folder since %2 but has not answered yet. It "
                        "comes to the front, with any link you opened, as soon as it does.")
        .arg(pid)
        .arg(when);
}

std::optional<QString> notGuarded(bool holdsLock, bool listening) {
    // Holding either guard is enough; words come only when the lock and the socket were both
    // missed.
    if (holdsLock || listening)
        return std::nullopt;
    return QCoreApplication::translate(
        "Orvel", "Orvel cannot make sure that it runs only once for this home folder: its folder "
                 ".local/state/Orvel is another user\u2019s or cannot be made, and this session has no "
                 "private runtime folder. An Orvel opened again for this home folder would run beside this "
                 "one, and the two could overwrite each other\u2019s work.");
}

QString lockTakenReason(const std::optional<HomeHolder>& taker) {
    // Without a known taker the lock is only said to be removed, with no machine or process.
    const QString who =
        taker ? QCoreApplication::translate("Orvel", "Orvel on the computer \u201c%1\u201d (process %2) took "
                                                     "this home folder from this Orvel at %3.")
                    .arg(taker->machine)
                    .arg(taker->pid)
                    .arg(whenText(taker->since))
              : QCoreApplication::translate("Orvel", "The lock by which this Orvel held this home folder was "
                                                     "removed.");
    return who + QLatin1Char(' ') +
           QCoreApplication::translate("Orvel",
                                       "So that the two do not overwrite each other\u2019s work, this "
                                       "Orvel saves nothing more.");
}

QString lockTakenDescription(const std::optional<HomeHolder>& taker, const QString& lostOnQuit) {
    const QString quit = lockTakenReason(taker) + QLatin1Char(' ') + lostOnQuit;
    // The take-back offer is added only for a known taker that may be run beside (otherMachine,
    // gone or notHolding), matching the button the dialog shows.
    if (!taker || !taker->mayOpenAnyway())
        return quit;
    return quit + QLatin1Char(' ') +
           QCoreApplication::translate("Orvel", "Or take the home folder back if that Orvel no longer runs: "
                                                "this Orvel then saves what it holds over what the other "
                                                "saved.");
}

} // namespace orvel
