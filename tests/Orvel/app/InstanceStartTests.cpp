// One Orvel runs per home folder, however spelled: a later start hands its link to the one that runs, however
// stopped, busy or swamped, and says so while it waits, naming the holder; it runs beside it only when opened
// anyway or told that nothing guards the home. The starts are programs of their own, as for the person.

#include <QFile>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <optional>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "Orvel/app/HomeLock.h"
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
    // `linked`: answering a start through a link; `elsewhere`: its lock another machine's; `restored`: its
    // lock of this machine's name but another machine id; `renamed`: stopped, and the host renamed since
    // (the later start stands in another host name); `copied`: the later start's home a copy of its home,
    // lock and all; `muted`: its socket a mute program's; `session`: it listens in another session's
    // runtime folder; `unguarded`: its state folder another user's.
    enum class Holder {
        answering,
        stopped,
        busy,
        swamped,
        killed,
        linked,
        elsewhere,
        restored,
        renamed,
        copied,
        muted,
        session,
        unguarded
    };
    // What the later start does: hands its link over, runs itself (the holder being gone, or opened
    // beside), or waits for a holder that lives on this machine but cannot take the link.
    enum class Outcome { handedOver, first, waits };
    struct Case {
        const char* name;
        Holder holder;
        // The session has a runtime folder; without one, another user made the temporary folder's
        // "orvel-<uid>" first.
        bool runtimeFolder;
        Outcome outcome;
        // The person asks to open anyway as soon as the later start says it is busy.
        bool opensAnyway = false;
    };
    const Case cases[] = {
        {"an Orvel that answers", Holder::answering, true, Outcome::handedOver},
        {"an Orvel that is stopped", Holder::stopped, true, Outcome::handedOver},
        {"an Orvel that is stopped, opened anyway", Holder::stopped, true, Outcome::handedOver, true},
        {"an Orvel that is busy", Holder::busy, true, Outcome::handedOver},
        {"an Orvel whose queue of connections is full", Holder::swamped, true, Outcome::handedOver},
        {"no runtime folder, a temporary folder taken by another user", Holder::answering, false,
         Outcome::handedOver},
        {"an Orvel that was killed", Holder::killed, true, Outcome::first},
        {"an Orvel of the home named through a link", Holder::linked, true, Outcome::handedOver},
        {"a lock left on another machine", Holder::elsewhere, true, Outcome::first, true},
        {"a lock of this machine's name from another machine id", Holder::restored, true, Outcome::first,
         true},
        {"a stopped Orvel, the host renamed since, opened anyway", Holder::renamed, true, Outcome::handedOver,
         true},
        {"an Orvel of the home this one was copied from", Holder::copied, true, Outcome::first},
        {"an Orvel whose socket a mute program holds", Holder::muted, true, Outcome::waits, true},
        {"an Orvel in another session, opened anyway", Holder::session, true, Outcome::waits, true},
        {"no runtime folder, a state folder of another user", Holder::unguarded, false, Outcome::first},
        {"a state folder of another user, the socket in the runtime folder", Holder::unguarded, true,
         Outcome::handedOver},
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

        std::optional<testing::ScopedEnvironment> otherSession;
        if (c.holder == Holder::session) {
            ::chmod(scratch.makeFolder("runtime2").c_str(), 0700);
            otherSession.emplace("XDG_RUNTIME_DIR", (scratch / "runtime2").string());
        }
        Start running(c.holder == Holder::busy ? QStringList{QStringLiteral("--busy-until"), freed}
                                               : QStringList{});
        otherSession.reset();
        ASSERT_TRUE(running.said(QStringLiteral("first")));
        const ino_t listening = inode(socket);
        std::vector<LocalSocket::Descriptor> waiting;
        if (c.holder == Holder::stopped || c.holder == Holder::swamped || c.holder == Holder::renamed)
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
        const bool lockRewritten = c.holder == Holder::elsewhere || c.holder == Holder::restored;
        if (c.holder == Holder::killed || lockRewritten) {
            running.signal(SIGKILL);
            ASSERT_TRUE(running.end().has_value());
        }
        const QString host = QSysInfo::machineHostName();
        if (lockRewritten)
            testing::writeBytes(SingleInstance::lockFile(scratch / "home").toStdString(),
                                c.holder == Holder::elsewhere
                                    ? std::string("4242\norvel\nelsewhere\n")
                                    : "4242\norvel\n" + host.toStdString() + "\nffff\n" +
                                          QSysInfo::bootUniqueId().toStdString() + "\n");
        std::string error;
        if (c.holder == Holder::muted)
            waiting.push_back(LocalSocket::listenAt(QFile::encodeName(socket).toStdString(), error, true));

        if (c.holder == Holder::copied)
            std::filesystem::copy(scratch / "home", scratch / "copy",
                                  std::filesystem::copy_options::recursive);
        const char* laterHome = c.holder == Holder::linked   ? "home-link"
                                : c.holder == Holder::copied ? "copy"
                                                             : "home";
        const testing::ScopedEnvironment named("ORVEL_HOME", (scratch / laterHome).string());
        QStringList arguments{link};
        if (c.opensAnyway)
            arguments =
                QStringList{QStringLiteral("--answer"), QStringLiteral("stillBusy=Open Anyway")} + arguments;
        if (c.holder == Holder::renamed)
            arguments = QStringList{QStringLiteral("--host"), QStringLiteral("after-the-rename")} + arguments;
        Start later(arguments);
        const bool held = c.holder == Holder::stopped || c.holder == Holder::busy ||
                          c.holder == Holder::swamped || c.holder == Holder::renamed;
        if (held) {
            // It waits, and says so, beside the Orvel that holds the home, and leaves its socket alone.
            EXPECT_TRUE(later.said(QStringLiteral("dialog stillBusy: Stop Waiting")));
            EXPECT_EQ(later.end(500), std::nullopt);
            EXPECT_EQ(inode(socket), listening);
            waiting.clear();
            testing::writeBytes(freed.toStdString(), "");
            running.signal(SIGCONT);
        }
        if (c.outcome == Outcome::handedOver) {
            EXPECT_TRUE(later.said(QStringLiteral("handed over")));
            EXPECT_EQ(later.end(), 0);
            EXPECT_TRUE(running.said(QStringLiteral("link ") + link));
            EXPECT_EQ(later.said(QStringLiteral("dialog stillBusy: Stop Waiting"), 0), held);
        }
        if (c.outcome == Outcome::waits) {
            // Never beside an Orvel that lives here, whatever the person asked: it ends first.
            EXPECT_TRUE(later.said(QStringLiteral("holder %1 %2 %3")
                                       .arg(running.pid())
                                       .arg(host, c.holder == Holder::session ? "session" : "here")));
            EXPECT_FALSE(later.said(QStringLiteral("first"), 1000));
            running.signal(SIGTERM);
            EXPECT_TRUE(running.end().has_value());
            waiting.clear();
        }
        if (c.outcome != Outcome::handedOver) {
            EXPECT_TRUE(later.said(QStringLiteral("first")));
        }
        // The copy's start takes the lock nobody holds at once; the Orvel of the original runs on.
        if (c.holder == Holder::copied) {
            EXPECT_FALSE(later.said(QStringLiteral("dialog stillBusy: Stop Waiting"), 0));
            EXPECT_EQ(running.end(0), std::nullopt);
        }
        if (lockRewritten) {
            EXPECT_TRUE(
                later.said(QStringLiteral("holder 4242 %1 elsewhere")
                               .arg(c.holder == Holder::elsewhere ? QStringLiteral("elsewhere") : host)));
        }
        // Only with neither the lock nor the socket: either alone keeps a second Orvel away.
        const bool unguarded = c.holder == Holder::unguarded && !c.runtimeFolder;
        EXPECT_EQ(running.said(QStringLiteral("dialog notGuarded: OK"), unguarded ? 20000 : 0), unguarded);
        EXPECT_EQ(later.said(QStringLiteral("dialog notGuarded: OK"), unguarded ? 20000 : 0), unguarded);
    }
}

// An Orvel whose lock another start took says so at once and asks the person; Take It Back is offered only
// over a taker that is no live process of this machine, and neither Escape nor Quit takes the home back.
// A lock, or its state folder, removed by hand is no taker's: it is made again, and later starts still
// reach this Orvel. The end removes the lock that is still its own, even with work left running.
TEST(InstanceStartTest, AnOrvelKeepsToTheLockItHolds) {
    enum class Change {
        none,
        removedLock,
        removedFolder,
        // Another machine's start put its lock in place of this one's...
        replacedFromElsewhere,
        // ...or wrote it into this one's file.
        rewrittenInPlace,
        // A start of this machine took it (this test), named under the host's old name.
        takenHere,
    };
    struct Case {
        const char* name;
        Change change;
        // What the person answers the question about the taken home.
        const char* answer = "";
        const char* buttons = "";
        bool runtimeFolder = true;
        // A read still runs in the background when the Orvel ends.
        bool workingAtEnd = false;
    };
    const Case cases[] = {
        {"nothing changes, a read runs at the end", Change::none, "", "", true, true},
        {"a lock removed by hand", Change::removedLock},
        {"the state folder removed", Change::removedFolder},
        {"the state folder removed, the socket in it", Change::removedFolder, "", "", false},
        {"another machine's lock, Escape", Change::replacedFromElsewhere, "Escape", "Quit|Take It Back"},
        {"another machine's lock, taken back", Change::replacedFromElsewhere, "Take It Back",
         "Quit|Take It Back"},
        {"a lock rewritten in place, Quit", Change::rewrittenInPlace, "Quit", "Quit|Take It Back"},
        {"a live taker here, the host renamed since", Change::takenHere, "Escape", "Quit"},
    };
    const QString link = QStringLiteral("orvel://translate?app=com.example.Notes");
    const std::string elsewhere = "4242\norvel\nelsewhere\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        ::chmod(scratch.makeFolder("runtime").c_str(), 0700);
        const testing::ScopedEnvironment home("ORVEL_HOME", (scratch / "home").string());
        const testing::ScopedEnvironment runtime(
            "XDG_RUNTIME_DIR",
            c.runtimeFolder ? std::optional((scratch / "runtime").string()) : std::nullopt);
        const std::string lock = SingleInstance::lockFile(scratch / "home").toStdString();
        const std::string socket =
            QFile::encodeName(SingleInstance::serverName(scratch / "home")).toStdString();
        QStringList arguments{QStringLiteral("--answer"), QStringLiteral("lockTaken=") + c.answer};
        if (c.change == Change::takenHere)
            arguments << QStringLiteral("--host") << QStringLiteral("before-the-rename");
        if (c.workingAtEnd)
            arguments << QStringLiteral("--working-at-end");
        Start running(arguments);
        ASSERT_TRUE(running.said(QStringLiteral("first")));
        const bool taken = c.change >= Change::replacedFromElsewhere;
        std::string error;
        LocalSocket::Descriptor takersSocket;
        HomeLock takersLock(QString::fromStdString(lock));
        switch (c.change) {
        case Change::none:
            break;
        case Change::removedLock:
            std::filesystem::remove(lock);
            break;
        case Change::removedFolder:
            std::filesystem::remove_all(scratch / "home/.local/state/Orvel");
            break;
        case Change::replacedFromElsewhere:
            std::filesystem::remove(lock);
            testing::writeBytes(lock, elsewhere);
            break;
        case Change::rewrittenInPlace:
            testing::writeBytes(lock, elsewhere);
            break;
        case Change::takenHere:
            ASSERT_TRUE(takersLock.takeOver());
            break;
        }
        if (taken)
            takersSocket = LocalSocket::listenAt(socket, error, true);
        EXPECT_EQ(
            running.said(QStringLiteral("dialog lockTaken: ") + c.buttons, 3 * HomeLock::watchIntervalMs),
            taken);
        const bool tookBack = c.answer == std::string_view("Take It Back");
        EXPECT_EQ(running.said(QStringLiteral("ended"), taken && !tookBack ? 20000 : 0), taken && !tookBack);
        if (!taken) {
            // Held again, and later starts still reach this Orvel.
            EXPECT_TRUE(std::filesystem::exists(lock));
            Start later({link});
            EXPECT_TRUE(later.said(QStringLiteral("handed over")));
            EXPECT_TRUE(running.said(QStringLiteral("link ") + link));
        }
        if (!taken || tookBack)
            running.signal(SIGTERM);
        EXPECT_EQ(running.end(), 0);
        // What the others put in place stays theirs; what is this Orvel's goes with it.
        EXPECT_EQ(std::filesystem::exists(lock), taken && !tookBack);
        if ((c.change == Change::replacedFromElsewhere || c.change == Change::rewrittenInPlace) && !tookBack) {
            EXPECT_EQ(testing::readBytes(lock), elsewhere);
        }
        if (taken && !tookBack) {
            EXPECT_EQ(LocalSocket::listenerProcess(socket), ::getpid());
        }
    }
}

} // namespace
} // namespace orvel
