// orvel_instance_probe [--busy-until FILE] [--open-anyway] [link…]: the start of Orvel for $ORVEL_HOME
// without its windows, for the tests of starts beside a running, stopped or busy Orvel. It prints one line
// per event: "busy" (no answer within 0.3 s; then "holder <pid> <machine> <place>", and with --open-anyway
// it asks to open anyway), "handed over", or "unreachable" (not listening), "not guarded" and "first", then
// "link <link>" for every link it receives and "taken" when another start took its lock. With
// --busy-until it blocks its loop after "first" until FILE exists. SIGTERM ends it as Orvel ends.
#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Orvel/app/InstanceStart.h"
#include "Orvel/app/SingleInstance.h"
#include "Orvel/app/TerminationSignals.h"
#include "core/OrvelPaths.h"

namespace {

const char* const placeNames[] = {"here", "session", "elsewhere", "gone"};

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStringList links = QCoreApplication::arguments().mid(1);
    QString busyUntil;
    if (links.size() >= 2 && links.first() == QStringLiteral("--busy-until")) {
        busyUntil = links.at(1);
        links = links.mid(2);
    }
    const bool openAnyway = links.removeAll(QStringLiteral("--open-anyway")) > 0;
    const std::filesystem::path home = orvel::OrvelPaths::home();
    const QString socket = orvel::SingleInstance::serverName(home);
    orvel::InstanceStart start(orvel::SingleInstance::lockFile(home), socket, links);
    QObject::connect(&start, &orvel::InstanceStart::stillBusy, [&] {
        say(QStringLiteral("busy"));
        if (const std::optional<orvel::HomeHolder> holder = start.holder())
            say(QStringLiteral("holder %1 %2 %3")
                    .arg(holder->pid)
                    .arg(holder->machine, placeNames[static_cast<int>(holder->place)]));
        if (openAnyway)
            start.openAnyway();
    });
    switch (start.run(300)) {
    case orvel::InstanceStart::Outcome::handedOver:
        say(QStringLiteral("handed over"));
        return 0;
    case orvel::InstanceStart::Outcome::gaveUp:
        return 1;
    case orvel::InstanceStart::Outcome::first:
        break;
    }
    orvel::SingleInstance instance;
    const bool listening = instance.listen(socket, start.holdsLock());
    if (!listening)
        say(QStringLiteral("unreachable"));
    if (orvel::notGuarded(start.holdsLock(), listening))
        say(QStringLiteral("not guarded"));
    say(QStringLiteral("first"));
    QObject::connect(&instance, &orvel::SingleInstance::linkReceived,
                     [](const QString& link) { say(QStringLiteral("link ") + link); });
    QObject::connect(&start.lock(), &orvel::HomeLock::taken, [] { say(QStringLiteral("taken")); });
    start.lock().watch();
    orvel::TerminationSignals endings;
    QObject::connect(&endings, &orvel::TerminationSignals::received, &QCoreApplication::quit);
    while (!busyUntil.isEmpty() && !std::filesystem::exists(busyUntil.toStdString()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return QCoreApplication::exec();
}
