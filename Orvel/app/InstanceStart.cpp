#include "Orvel/app/InstanceStart.h"

#include <QEventLoop>
#include <QFile>

#include <chrono>
#include <string_view>
#include <vector>

#include "Orvel/app/InstanceMessage.h"
#include "Orvel/app/SingleInstance.h"
#include "core/SystemLog.h"

namespace orvel {
namespace {

using namespace std::chrono_literals;

// Often enough that a hand-over to an Orvel that answers at once takes no noticeable time.
constexpr auto stepInterval = 20ms;
// A listener that is not there yet (the holder is still starting) or whose queue is full.
constexpr auto connectionRetry = 100ms;
// A listener that ended the connection without taking the links.
constexpr auto refusalRetry = 1s;

std::string messageOf(const QStringList& links) {
    std::vector<std::string> texts;
    for (const QString& link : links)
        texts.push_back(link.toStdString());
    return InstanceMessage::of(texts);
}

} // namespace

InstanceStart::InstanceStart(const QString& lockFile, const QString& serverName, const QStringList& links,
                             Machine here, QObject* parent)
    : QObject(parent), m_lock(lockFile), m_here(std::move(here)), m_lockUsable(!lockFile.isEmpty()),
      m_socket(QFile::encodeName(serverName).toStdString()), m_message(messageOf(links)) {
    m_steps.setInterval(stepInterval);
    m_patience.setSingleShot(true);
    connect(&m_steps, &QTimer::timeout, this, &InstanceStart::step);
    connect(&m_patience, &QTimer::timeout, this, &InstanceStart::patienceOver);
}

InstanceStart::Outcome InstanceStart::run(int patienceMs) {
    m_outcome.reset();
    m_patience.start(patienceMs);
    m_steps.start();
    step();
    if (!m_outcome) {
        QEventLoop loop;
        m_loop = &loop;
        loop.exec();
        m_loop = nullptr;
    }
    return *m_outcome;
}

void InstanceStart::stop() {
    finish(Outcome::gaveUp);
}

void InstanceStart::openAnyway() {
    if (m_lockUsable) {
        // The holder may have come back, or the choice was offered for a holder that is gone and whose
        // process number another Orvel now has.
        if (const std::optional<HomeHolder> now = holder(); now && !now->mayOpenAnyway()) {
            SystemLog::info("Application", "An Orvel that runs on this machine holds this home folder: "
                                           "this start waits for it.");
            return;
        }
        // With the lock, the socket becomes this start's too.
        if (!m_lock.takeOver())
            SystemLog::info("Application", "The lock of this home folder could not be taken over: " +
                                               QFile::encodeName(m_lock.fileName()).toStdString());
    }
    finish(Outcome::first);
}

std::optional<HomeHolder> InstanceStart::holder() const {
    return m_lockUsable ? HomeHolder::of(m_lock.fileName(), m_here) : std::nullopt;
}

void InstanceStart::step() {
    if (m_lockUsable) {
        if (m_lock.tryLock())
            return finish(Outcome::first);
        if (m_lock.error() == QLockFile::LockFailedError) {
            if (const std::optional<HomeHolder> found = holder();
                found && found->isStale() && m_lock.takeUnheld()) {
                SystemLog::info("Application", found->description().toStdString());
                return finish(Outcome::first);
            }
        } else {
            m_lockUsable = false;
            SystemLog::info("Application", "The lock file of this home folder cannot be written, so a second "
                                           "Orvel could run beside this one: " +
                                               QFile::encodeName(m_lock.fileName()).toStdString());
        }
    }
    const auto now = LocalSocket::Clock::now();
    if (!m_connection.valid() && now >= m_nextConnection) {
        bool listening = false;
        m_connection = LocalSocket::connectNow(m_socket, &listening);
        // Only this user's Orvel gets the links; they go in one piece, which the socket's buffer holds.
        if (!m_connection.valid() || !LocalSocket::isSameUser(m_connection.get()) ||
            !LocalSocket::sendAll(m_connection.get(), m_message, now + 1s)) {
            m_connection = {};
            m_nextConnection = now + connectionRetry;
            // Without the lock, nothing listening means no Orvel runs.
            if (!m_lockUsable && !listening)
                return finish(Outcome::first);
            return;
        }
        m_answer.clear();
    }
    if (!m_connection.valid())
        return;
    const std::string_view expected(SingleInstance::acknowledgement);
    bool ended = false;
    m_answer += LocalSocket::readAvailable(m_connection.get(), expected.size(), ended);
    if (m_answer == expected)
        return finish(Outcome::handedOver);
    if (ended || !expected.starts_with(m_answer)) {
        m_connection = {};
        m_nextConnection = now + refusalRetry;
    }
}

void InstanceStart::patienceOver() {
    if (!m_lockUsable)
        return finish(Outcome::first);
    emit stillBusy();
}

void InstanceStart::finish(Outcome outcome) {
    if (m_outcome)
        return;
    m_outcome = outcome;
    m_steps.stop();
    m_patience.stop();
    m_connection = {};
    if (m_loop)
        m_loop->quit();
}

} // namespace orvel
