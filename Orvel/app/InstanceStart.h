#pragma once
// A start of Orvel for a home folder either becomes the one Orvel of that home or hands its links to the
// one that is, and ends. The home's lock file (HomeLock, SingleInstance::lockFile()) settles which: the
// Orvel that holds it runs, stopped or busy as it may be, until it ends; a lock whose holder ended without
// removing it (killed, crashed) is taken over. A later start hands its links over (SingleInstance's
// socket) as soon as the holder takes them, and says so while it waits, naming the holder (HomeHolder).
// It never runs beside a holder that lives on this machine; the person may open Orvel anyway only where
// the holder is no live process of this machine, which takes the lock (and the socket) from it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <optional>
#include <string>

#include "Orvel/app/HomeHolder.h"
#include "Orvel/app/HomeLock.h"
#include "Orvel/app/LocalSocket.h"

class QEventLoop;

namespace orvel {

class InstanceStart : public QObject {
    Q_OBJECT

  public:
    enum class Outcome {
        // This start is the home's Orvel: it holds the lock until this object ends.
        first,
        // The running Orvel took the links.
        handedOver,
        // stop() ended the wait.
        gaveUp,
    };
    static constexpr int defaultPatienceMs = 3000;

    // `here` is the machine the holders are judged from.
    InstanceStart(const QString& lockFile, const QString& serverName, const QStringList& links,
                  Machine here = Machine::thisOne(), QObject* parent = nullptr);

    // Runs this thread's events until the outcome. stillBusy() comes once when there is none after
    // `patienceMs`. Where the lock file cannot be written (a read-only home, say) nothing can tell a stuck
    // Orvel from none: a start whose links nobody took within the patience is first, without the lock.
    Outcome run(int patienceMs = defaultPatienceMs);
    // Ends the wait of run(), also from within stillBusy().
    void stop();
    // Ends the wait of run() as first, the lock taken from its holder, as the person chose: only where the
    // holder may be opened beside (HomeHolder::mayOpenAnyway()), judged anew; else the wait goes on.
    void openAnyway();

    // Who holds the home's lock while this start waits; nothing when it cannot be told.
    std::optional<HomeHolder> holder() const;
    // This start holds the home's lock (the outcome was first, and the lock file could be written).
    bool holdsLock() const { return m_lock.isLocked(); }
    // The lock, held until this object ends, for the Orvel that runs to watch.
    HomeLock& lock() { return m_lock; }

  signals:
    // The running Orvel has not taken the links yet: tell the person it is still busy.
    void stillBusy();

  private:
    void step();
    void patienceOver();
    void finish(Outcome outcome);

    HomeLock m_lock;
    Machine m_here;
    bool m_lockUsable;
    std::string m_socket;
    std::string m_message;
    LocalSocket::Descriptor m_connection;
    std::string m_answer;
    LocalSocket::Clock::time_point m_nextConnection{};
    QTimer m_steps;
    QTimer m_patience;
    std::optional<Outcome> m_outcome;
    QEventLoop* m_loop = nullptr;
};

} // namespace orvel
