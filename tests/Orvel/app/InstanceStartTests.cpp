// One Orvel runs per home folder, however spelled: a later start hands its link to the one that runs, however
// stopped, busy or swamped, and says so while it waits, naming the holder; it runs beside it only when opened
// anyway or told that nothing guards the home. The starts are programs of their own, as for the person.

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Orvel/app/LocalSocket.h"
#include "Orvel/app/SingleInstance.h"
#include "tests/Orvel/app/ScopedEnvironment.h"
#include "tests/support/ScratchFolder.h"

namespace orvel {
namespace {

// A start of the probe program, read line by line.
class Start {
  public:
    explicit Start(const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ORVEL_INSTANCE_PROBE), arguments);
    }
    ~Start() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid(), SIGCONT);
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    void signal(int number) const { ::kill(pid(), number); }

    // Whether the start printed `line` within a generous limit.
    bool said(const QString& line, int limitMs = 20000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!m_lines.contains(line) && std::chrono::steady_clock::now() < deadline) {
            if (!m_process.canReadLine() && !m_process.waitForReadyRead(100) &&
                m_process.state() == QProcess::NotRunning)
                break;
            while (m_process.canReadLine())
                m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
        }
        return m_lines.contains(line);
    }
    // The exit status once it ended, or nothing while it still runs after `limitMs`.
    std::optional<int> end(int limitMs = 20000) {
        if (!m_process.waitForFinished(limitMs))
            return std::nullopt;
        return m_process.exitCode();
    }

  private:
    QProcess m_process;
    QStringList m_lines;
};

ino_t inode(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

TEST(InstanceStartTest, OneOrvelRunsPerHome) {
    // What the Orvel that runs is doing when the later start comes.
    // `linked`: answering a start through a link; `elsewhere`: its lock another machine's; `muted`: its
    // socket a mute program's (both are opened anyway beside); `unguarded`: its state folder another user's.
    enum class Holder { answering, stopped, busy, swamped, killed, linked, elsewhere, muted, unguarded };
    struct Case {
        const char* name;
        Holder holder;
        // The session has a runtime folder; without one, another user made the temporary folder's
        // "orvel-<uid>" first.
        bool runtimeFolder;
        // The later start hands its link over (else it runs itself, the holder being gone).
        bool handedOver;
    };
    const Case cases[] = {
        {"an Orvel that answers", Holder::answering, true, true},
        {"an Orvel that is stopped", Holder::stopped, true, true},
        {"an Orvel that is busy", Holder::busy, true, true},
        {"an Orvel whose queue of connections is full", Holder::swamped, true, true},
        {"no runtime folder, a temporary folder taken by another user", Holder::answering, false, true},
        {"an Orvel that was killed", Holder::killed, true, false},
        {"an Orvel of the home named through a link", Holder::linked, true, true},
        {"a lock left on another machine", Holder::elsewhere, true, false},
        {"an Orvel whose socket a mute program holds", Holder::muted, true, false},
        {"no runtime folder, a state folder of another user", Holder::unguarded, false, false},
        {"a state folder of another user, the socket in the runtime folder", Holder::unguarded, true, true},
    };
    const QString link = QStringLiteral("orvel://translate?app=com.example.Notes");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        ::chmod(scratch.makeFolder("runtime").c_str(), 0700);
        ::chmod(scratch.makeFolder("tmp/orvel-" + std::to_string(::getuid())).c_str(), 0777);
        const testing::ScopedEnvironment home("ORVEL_HOME", (scratch / "home").string());
        const testing::ScopedEnvironment temporary("TMPDIR", (scratch / "tmp").string());
        const testing::ScopedEnvironment runtime(
            "XDG_RUNTIME_DIR",
            c.runtimeFolder ? std::optional((scratch / "runtime").string()) : std::nullopt);
        ASSERT_TRUE(c.holder != Holder::unguarded ||
                    ::chown(scratch.makeFolder("home/.local/state/Orvel").c_str(), 65534, 65534) == 0);
        std::filesystem::create_directory_symlink(scratch / "home", scratch / "home-link");
        const QString socket = SingleInstance::serverName(scratch / "home");
        const QString freed = QString::fromStdString((scratch / "free").string());

        Start running(c.holder == Holder::busy ? QStringList{QStringLiteral("--busy-until"), freed}
                                               : QStringList{});
        ASSERT_TRUE(running.said(QStringLiteral("first")));
        const ino_t listening = inode(socket);
        std::vector<LocalSocket::Descriptor> waiting;
        if (c.holder == Holder::stopped || c.holder == Holder::swamped)
            running.signal(SIGSTOP);
        if (c.holder == Holder::swamped) {
            bool queueFull = false;
            while (!queueFull && waiting.size() < 1000) {
                waiting.push_back(
                    LocalSocket::connectNow(QFile::encodeName(socket).toStdString(), &queueFull));
                queueFull = queueFull && !waiting.back().valid();
            }
            ASSERT_TRUE(queueFull);
        }
        if (c.holder == Holder::killed || c.holder == Holder::elsewhere) {
            running.signal(SIGKILL);
            ASSERT_TRUE(running.end().has_value());
        }
        if (c.holder == Holder::elsewhere)
            testing::writeBytes(SingleInstance::lockFile(scratch / "home").toStdString(),
                                "4242\norvel\nelsewhere\n");
        std::string error;
        if (c.holder == Holder::muted)
            waiting.push_back(LocalSocket::listenAt(QFile::encodeName(socket).toStdString(), error, true));

        const bool opensAnyway = c.holder == Holder::elsewhere || c.holder == Holder::muted;
        const testing::ScopedEnvironment named(
            "ORVEL_HOME", (scratch / (c.holder == Holder::linked ? "home-link" : "home")).string());
        Start later(opensAnyway ? QStringList{QStringLiteral("--open-anyway"), link} : QStringList{link});
        const bool held =
            c.holder == Holder::stopped || c.holder == Holder::busy || c.holder == Holder::swamped;
        if (held) {
            // It waits, and says so, beside the Orvel that holds the home, and leaves its socket alone.
            EXPECT_TRUE(later.said(QStringLiteral("busy")));
            EXPECT_EQ(later.end(500), std::nullopt);
            EXPECT_EQ(inode(socket), listening);
            waiting.clear();
            testing::writeBytes(freed.toStdString(), "");
            running.signal(SIGCONT);
        }
        if (c.handedOver) {
            EXPECT_TRUE(later.said(QStringLiteral("handed over")));
            EXPECT_EQ(later.end(), 0);
            EXPECT_TRUE(running.said(QStringLiteral("link ") + link));
            EXPECT_EQ(later.said(QStringLiteral("busy"), 0), held);
        } else {
            EXPECT_TRUE(later.said(QStringLiteral("first")));
        }
        if (opensAnyway) {
            EXPECT_TRUE(later.said(c.holder == Holder::elsewhere
                                       ? QStringLiteral("holder 4242 elsewhere")
                                       : QStringLiteral("holder %1 here").arg(running.pid())));
            EXPECT_FALSE(later.said(QStringLiteral("unreachable"), 0));
        }
        // Only with neither the lock nor the socket: either alone keeps a second Orvel away.
        const bool unguarded = c.holder == Holder::unguarded && !c.runtimeFolder;
        EXPECT_EQ(running.said(QStringLiteral("not guarded"), 0), unguarded);
        EXPECT_EQ(later.said(QStringLiteral("not guarded"), 0), unguarded);
    }
}

} // namespace
} // namespace orvel
