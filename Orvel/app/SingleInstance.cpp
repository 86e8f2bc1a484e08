#include "Orvel/app/SingleInstance.h"

#include "Orvel/app/InstanceMessage.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <memory>
#include <string_view>

#include <sys/stat.h>
#include <unistd.h>

namespace orvel {

bool SingleInstance::isPrivateFolder(const QString& folder) {
    struct stat status {};
    if (::lstat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::getuid() && (status.st_mode & 0077) == 0;
}

QString SingleInstance::instanceFolder(const std::filesystem::path& home) {
    return privateFolder(home / ".local/state/Orvel");
}

QString SingleInstance::privateFolder(const std::filesystem::path& folder) {
    const QString name = QString::fromStdString(folder.lexically_normal().string());
    const QByteArray path = QFile::encodeName(name);
    std::error_code ignored;
    std::filesystem::create_directories(folder.lexically_normal().parent_path(), ignored);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // The person's own folder, opened wider by hand or by a restore, is closed again.
    struct stat status {};
    if (::lstat(path.constData(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid())
        ::chmod(path.constData(), 0700);
    return isPrivateFolder(name) ? name : QString();
}

QString SingleInstance::lockFile(const std::filesystem::path& home) {
    const QString folder = instanceFolder(home);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("orvel.lock"));
}

QString SingleInstance::serverName(const std::filesystem::path& home) {
    // The variable itself: Qt's lookup would make up a folder (with a warning) where the session has none.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime)) {
        // The folder itself, however the home is spelled: a link to it, or ".." in the path.
        std::error_code unresolved;
        std::filesystem::path folder = std::filesystem::canonical(home, unresolved);
        if (unresolved)
            folder = home.lexically_normal();
        const QByteArray homeKey =
            QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256)
                .toHex()
                .left(16);
        return QDir(runtime).filePath(QStringLiteral("orvel-%1.socket").arg(QString::fromLatin1(homeKey)));
    }
    const QString folder = instanceFolder(home);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("orvel.socket"));
}

SingleInstance::SingleInstance(QObject* parent, int connectionTimeoutMs)
    : QObject(parent), m_connectionTimeoutMs(connectionTimeoutMs) {}

SingleInstance::~SingleInstance() {
    close();
}

void SingleInstance::close() {
    // A start that took the home over has put its own socket under the name, maybe with the number of the
    // file this one made: only the socket this process listens on goes.
    if (m_listener.valid() && LocalSocket::listenerProcess(m_path) == ::getpid())
        ::unlink(m_path.c_str());
    m_incoming.reset();
    m_listener = {};
}

void SingleInstance::listenAgainIfRemoved() {
    struct stat status {};
    if (!m_listener.valid() || ::lstat(m_path.c_str(), &status) == 0 || errno != ENOENT)
        return;
    m_incoming.reset();
    m_listener = {};
    listen(QFile::decodeName(QByteArray::fromStdString(m_path)), true);
}

QString SingleInstance::errorString() const {
    return m_error;
}

bool SingleInstance::listen(const QString& name, bool holdsLock) {
    m_error.clear();
    if (name.isEmpty()) {
        m_error = QStringLiteral("No folder that only this user can open could hold the socket.");
        return false;
    }
    std::string error;
    LocalSocket::Descriptor listener =
        LocalSocket::listenAt(QFile::encodeName(name).toStdString(), error, holdsLock);
    if (!listener.valid()) {
        m_error = QString::fromStdString(error);
        return false;
    }
    m_path = QFile::encodeName(name).toStdString();
    m_listener = std::move(listener);
    m_incoming = std::make_unique<QSocketNotifier>(m_listener.get(), QSocketNotifier::Read);
    connect(m_incoming.get(), &QSocketNotifier::activated, this, &SingleInstance::accept);
    return true;
}

namespace {

// One start's connection: its bytes until the message is whole, too large, or the time is up.
class Connection : public QObject {
  public:
    Connection(LocalSocket::Descriptor socket, int timeoutMs, std::function<void(const std::string&)> take,
               QObject* parent)
        : QObject(parent), m_socket(std::move(socket)), m_readable(m_socket.get(), QSocketNotifier::Read),
          m_take(std::move(take)) {
        connect(&m_readable, &QSocketNotifier::activated, this, [this] { read(); });
        // A peer that connects and then sends nothing, or never finishes, holds nothing for long.
        QTimer::singleShot(timeoutMs, this, [this] { end(); });
    }

  private:
    void read() {
        bool ended = false;
        m_bytes += LocalSocket::readAvailable(m_socket.get(), InstanceMessage::maximumBytes, ended);
        const InstanceMessage::State state = InstanceMessage::state(m_bytes);
        if (state == InstanceMessage::State::complete) {
            m_take(m_bytes);
            // The answer is a few bytes into an empty buffer: it goes at once or not at all.
            LocalSocket::sendAll(m_socket.get(), acknowledgementBytes(), LocalSocket::Clock::now());
            end();
        } else if (state == InstanceMessage::State::tooLarge || ended) {
            end();
        }
    }

    static std::string_view acknowledgementBytes() { return SingleInstance::acknowledgement; }

    void end() {
        m_readable.setEnabled(false);
        deleteLater();
    }

    LocalSocket::Descriptor m_socket;
    QSocketNotifier m_readable;
    std::string m_bytes;
    std::function<void(const std::string&)> m_take;
};

} // namespace

void SingleInstance::accept() {
    for (LocalSocket::Descriptor socket = LocalSocket::acceptNext(m_listener.get()); socket.valid();
         socket = LocalSocket::acceptNext(m_listener.get())) {
        if (!LocalSocket::isSameUser(socket.get()))
            continue;
        new Connection(
            std::move(socket), m_connectionTimeoutMs, [this](const std::string& message) { take(message); },
            this);
    }
}

void SingleInstance::take(const std::string& message) {
    for (const std::string& link : InstanceMessage::links(message))
        emit linkReceived(QString::fromStdString(link));
    emit activationRequested();
}

} // namespace orvel
