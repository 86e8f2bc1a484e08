#pragma once
// The Orvel that runs for a home folder receives the links of later starts (orvel://… in their
// arguments) over a local socket only that person can open. Which start runs is settled by the home's
// lock file (InstanceStart), never by the socket: the holder of the lock takes the socket's name from
// whatever listens there, and a start without the lock never does.
//
// Wire format: InstanceMessage. The receiver answers acknowledgement and closes; it drops a connection
// that sends more than maximumMessageBytes, that is not finished within its time-out, or whose peer
// runs as another user.

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <memory>

#include "Orvel/app/InstanceMessage.h"
#include "Orvel/app/LocalSocket.h"

namespace orvel {

class SingleInstance : public QObject {
    Q_OBJECT

  public:
    static constexpr qsizetype maximumMessageBytes = InstanceMessage::maximumBytes;
    static constexpr int defaultConnectionTimeoutMs = 5000;
    // What the receiver answers once it took the links: only this user's Orvel says it.
    static constexpr const char* acknowledgement = "orvel\n";

    // home/.local/state/Orvel, made with mode 0700 when missing: a folder under the home, which no other
    // user can have made first. Empty when it cannot be made, or something other than a folder of this
    // user's that only this user can open (a link, say) holds its name.
    static QString instanceFolder(const std::filesystem::path& home);
    // `folder`, with its parents, made with mode 0700 when missing, as instanceFolder() makes its own; empty
    // when it cannot be had so.
    static QString privateFolder(const std::filesystem::path& folder);
    // A folder that exists, is no link, belongs to this user and that nobody else may enter: a socket
    // inside cannot be taken or reached by another user.
    static bool isPrivateFolder(const QString& folder);
    // The lock file that the instance for `home` holds while it runs, in instanceFolder(); empty when that
    // folder cannot be had.
    static QString lockFile(const std::filesystem::path& home);
    // The socket of the instance for `home`, in a folder that only this user can open: the session's
    // runtime folder when there is one, else instanceFolder(). Empty when neither can be had. Instances
    // for other homes run side by side; one home spelled in other ways (through a link) has one socket.
    static QString serverName(const std::filesystem::path& home);

    explicit SingleInstance(QObject* parent = nullptr, int connectionTimeoutMs = defaultConnectionTimeoutMs);
    // Stops listening and removes the socket, unless another start has put its own in its place.
    ~SingleInstance() override;

    // Starts receiving at `name`, replacing a socket file that nothing listens on any more, or any when
    // `holdsLock` (this start holds the home's lock). False (with the reason in errorString()) when the
    // socket cannot be made.
    bool listen(const QString& name, bool holdsLock = false);
    // Listens again, as the lock's holder, where the socket file it made was removed (with the state folder
    // that held it, say): later starts would otherwise find the lock held and nobody to take their links.
    void listenAgainIfRemoved();
    // Stops listening and removes the socket, as the end does.
    void close();
    QString errorString() const;

  signals:
    // Another start asked for this link.
    void linkReceived(const QString& link);
    // Another start ended after handing over its links: show the window.
    void activationRequested();

  private:
    void accept();
    void take(const std::string& message);

    LocalSocket::Descriptor m_listener;
    std::unique_ptr<QSocketNotifier> m_incoming;
    std::string m_path;
    int m_connectionTimeoutMs;
    QString m_error;
};

} // namespace orvel
