/*
 * Ties the start's decision (InstanceStart, which also holds the HomeLock) to the socket later
 * starts talk to (SingleInstance). run() is called first; serve() follows only when this start is
 * to run, and finish() at the end. Once serving, the lock's taken signal leads to a question, and
 * a successful take-back resumes writes, listening and watching. The socket name is derived once
 * from the home and shared by the start and the server.
 */
#include "Orvel/app/HomeStart.h"

#include <QMessageBox>

#include <chrono>

#include "Orvel/app/InstanceDialogs.h"
#include "Orvel/state/Background.h"
#include "core/HomeWrites.h"
#include "core/SystemLog.h"

namespace orvel {

HomeStart::HomeStart(const std::filesystem::path& home, const QStringList& links, Machine here)
    : m_socket(SingleInstance::serverName(home)),
      m_start(SingleInstance::lockFile(home), m_socket, links, std::move(here)) {}

HomeStart::~HomeStart() = default;

InstanceStart::Outcome HomeStart::run(int patienceMs) {
    std::unique_ptr<QMessageBox> stillBusy;
    const QMetaObject::Connection shown =
        connect(&m_start, &InstanceStart::stillBusy, this, [&] { stillBusy.reset(tellStillBusy(m_start)); });
    const InstanceStart::Outcome outcome = m_start.run(patienceMs);
    // The lambda refers to locals of run(), so it is disconnected before they go; the box is
    // deleted as run() returns.
    disconnect(shown);
    return outcome;
}

void HomeStart::serve(Program program) {
    m_program = std::move(program);
    const bool listening = m_instance.listen(m_socket, m_start.holdsLock());
    // Failing to listen is logged, not fatal.
    if (!listening)
        SystemLog::info("Application",
                        "Links from later starts cannot arrive: " + m_instance.errorString().toStdString());
    connect(&m_instance, &SingleInstance::linkReceived, this,
            [this](const QString& link) { m_program.open(link); });
    connect(&m_instance, &SingleInstance::activationRequested, this, [this] { m_program.activate(); });
    if (const std::optional<QString> why = notGuarded(m_start.holdsLock(), listening)) {
        SystemLog::info("Application", why->toStdString());
        tellNotGuarded(m_program.window(), *why);
    }
    // Without the lock there is nothing to watch or lose.
    if (!m_start.holdsLock())
        return;
    HomeLock& lock = m_start.lock();
    connect(&lock, &HomeLock::taken, this, &HomeStart::lockTaken);
    // When the lock file was made again, the socket is offered the same chance.
    connect(&lock, &HomeLock::remade, &m_instance, &SingleInstance::listenAgainIfRemoved);
    lock.watch();
}

int HomeStart::finish(int status) {
    // The workspaces are gone and have written what they held; workers still finishing get a moment.
    return finishProgram(status, std::chrono::seconds(2), [this] {
        m_start.lock().release();
        m_instance.close();
    });
}

void HomeStart::lockTaken() {
    // Read after the watch reported the loss, so it names the start that now holds the lock.
    const std::optional<HomeHolder> taker = m_start.holder();
    // Held before what quitting loses is counted, so that what waited for its write is counted too.
    HomeWrites::hold(lockTakenReason(taker).toStdString());
    tellLockTaken(m_program.window(), lockTakenDescription(taker, m_program.lostOnQuit()),
                  taker && taker->mayOpenAnyway(), [this](bool takeBack) {
                      // A failed takeOver falls through to ending the session, as if Quit had been
                      // chosen.
                      if (takeBack && m_start.lock().takeOver())
                          return takenBack();
                      m_program.endSession();
                  });
}

void HomeStart::takenBack() {
    // Ends the hold taken in lockTaken, so writes go on.
    HomeWrites::release();
    if (!m_instance.listen(m_socket, true))
        SystemLog::info("Application",
                        "Links from later starts cannot arrive: " + m_instance.errorString().toStdString());
    // The watch stopped itself before emitting taken, so it is started again.
    m_start.lock().watch();
}

} // namespace orvel
