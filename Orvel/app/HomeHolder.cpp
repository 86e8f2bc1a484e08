#include "Orvel/app/HomeHolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QSysInfo>

namespace orvel {

std::optional<HomeHolder> HomeHolder::of(const QLockFile& lock) {
    HomeHolder holder;
    QString application;
    if (!lock.getLockInfo(&holder.pid, &holder.machine, &application))
        return std::nullopt;
    holder.thisMachine = holder.machine.isEmpty() || holder.machine == QSysInfo::machineHostName();
    holder.since = QFileInfo(lock.fileName()).lastModified();
    return holder;
}

QString HomeHolder::description() const {
    const QString when = since.isValid() ? QLocale().toString(since, QLocale::ShortFormat)
                                         : QCoreApplication::translate("Orvel", "an unknown time");
    if (!thisMachine)
        return QCoreApplication::translate(
                   "Orvel", "Orvel on the computer \u201c%1\u201d (process %2) has held this home folder "
                            "since %3. If Orvel no longer runs there, it ended without releasing the folder, "
                            "and you can open Orvel here anyway. Two Orvels on one home folder can "
                            "overwrite each other\u2019s work.")
            .arg(machine)
            .arg(pid)
            .arg(when);
    return QCoreApplication::translate(
               "Orvel", "Orvel (process %1) has held this home folder since %2 but has not answered yet. It "
                        "comes to the front, with any link you opened, as soon as it does. If it no longer "
                        "responds, you can open Orvel anyway; two Orvels on one home folder can overwrite "
                        "each other\u2019s work.")
        .arg(pid)
        .arg(when);
}

std::optional<QString> notGuarded(bool holdsLock, bool listening) {
    if (holdsLock || listening)
        return std::nullopt;
    return QCoreApplication::translate(
        "Orvel", "Orvel cannot make sure that it runs only once for this home folder: its folder "
                 ".local/state/Orvel is another user\u2019s or cannot be made, and this session has no "
                 "private runtime folder. An Orvel opened again for this home folder would run beside this "
                 "one, and the two could overwrite each other\u2019s work.");
}

} // namespace orvel
