#include "Orvel/app/SingleInstance.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>

#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "Orvel/app/HomeLock.h"
#include "Orvel/app/InstanceDialogs.h"
#include "Orvel/app/InstanceStart.h"
#include "tests/Orvel/app/ScopedEnvironment.h"
#include "tests/Orvel/state/EventLoop.h"
#include "tests/support/ScratchFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Hands `links` to the instance listening at `name` as a later start does, while this process holds the
// home's lock as the running Orvel does; true when they were taken.
bool handOver(const testing::ScratchFolder& scratch, const QString& name, const QStringList& links) {
    const QString lockFile = QString::fromStdString((scratch / "orvel.lock").string());
    QLockFile running(lockFile);
    EXPECT_TRUE(running.tryLock(0));
    InstanceStart start(lockFile, name, links);
    QObject::connect(&start, &InstanceStart::stillBusy, &start, &InstanceStart::stop);
    return start.run(500) == InstanceStart::Outcome::handedOver;
}

// The dialog of a start that waits offers to open Orvel beside the holder only where that is no live
// process of this machine, never as the default, and shows what the lock file says as plain text.
TEST(SingleInstanceTest, TheStillBusyDialogOffersOnlyWhatIsSafe) {
    struct Case {
        const char* name;
        // Written by another machine; none: held by this process, as its Orvel would.
        std::optional<std::string> lock;
        bool opensAnyway;
    };
    const std::vector<Case> cases = {
        {"a holder that lives here", std::nullopt, false},
        {"another machine named with markup", "4242\norvel\n<h1>Big</h1>\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        const QString file = QString::fromStdString((scratch / "orvel.lock").string());
        HomeLock held(file);
        if (c.lock)
            testing::writeBytes(scratch / "orvel.lock", *c.lock);
        else
            ASSERT_TRUE(held.tryLock());
        InstanceStart start(file, {}, {});
        const std::unique_ptr<QMessageBox> box(tellStillBusy(start));
        QStringList buttons;
        for (QAbstractButton* button : box->buttons())
            buttons << button->text();
        EXPECT_EQ(buttons.contains(QStringLiteral("Open Anyway")), c.opensAnyway);
        EXPECT_EQ(box->defaultButton()->text(), QStringLiteral("Stop Waiting"));
        for (const QLabel* label : box->findChildren<QLabel*>())
            EXPECT_TRUE(!label->text().contains(QStringLiteral("<h1>")) ||
                        label->textFormat() == Qt::PlainText);
    }
}

TEST(SingleInstanceTest, HandsLinksToTheRunningInstance) {
    struct Case {
        const char* name;
        QStringList sent;
        QStringList expected;
        bool forwarded;
    };
    const QString oversized(SingleInstance::maximumMessageBytes + 1, QLatin1Char('a'));
    const std::vector<Case> cases = {
        {"two links, in order",
         {QStringLiteral("orvel://translate?app=X"), QStringLiteral("orvel://translate?app=Y&language=de")},
         {QStringLiteral("orvel://translate?app=X"), QStringLiteral("orvel://translate?app=Y&language=de")},
         true},
        {"no links: only the window comes to the front", {}, {}, true},
        {"non-ASCII text",
         {QStringLiteral("orvel://translate?app=\u00e9")},
         {QStringLiteral("orvel://translate?app=\u00e9")},
         true},
        {"line breaks inside a link cannot end the message",
         {QStringLiteral("orvel://a\n\norvel://b"), QStringLiteral("orvel://c")},
         {QStringLiteral("orvel://a"), QStringLiteral("orvel://b"), QStringLiteral("orvel://c")},
         true},
        {"more than a message may hold is dropped", {oversized}, {}, false},
    };
    testing::ScratchFolder scratch;
    const QString name = QString::fromStdString((scratch.path() / "orvel.socket").string());
    SingleInstance instance;
    ASSERT_TRUE(instance.listen(name)) << instance.errorString().toStdString();
    QStringList received;
    int activations = 0;
    QObject::connect(&instance, &SingleInstance::linkReceived,
                     [&](const QString& link) { received << link; });
    QObject::connect(&instance, &SingleInstance::activationRequested, [&] { ++activations; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received.clear();
        const int activationsBefore = activations;
        EXPECT_EQ(handOver(scratch, name, c.sent), c.forwarded);
        testing::processPendingEvents();
        EXPECT_EQ(activations > activationsBefore, c.forwarded);
        EXPECT_EQ(received, c.expected);
    }
}

// Whatever listens at the socket's name gets no links unless it answers as Orvel, and is never replaced:
// only a file that nothing listens on any more is.
TEST(SingleInstanceTest, AListenerIsNeverReplaced) {
    struct Case {
        const char* name;
        // What the listener sends back once it has read the message; nothing for a silent one.
        std::optional<QByteArray> answer;
    };
    const std::vector<Case> cases = {
        {"silent", std::nullopt},
        {"answers something else", QByteArray("ok\n")},
        {"closes at once", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        const QString name = QString::fromStdString((scratch.path() / "orvel.socket").string());
        QLocalServer stranger;
        ASSERT_TRUE(stranger.listen(name));
        QObject::connect(&stranger, &QLocalServer::newConnection, [&] {
            QLocalSocket* socket = stranger.nextPendingConnection();
            if (!c.answer)
                return;
            socket->write(*c.answer);
            socket->disconnectFromServer();
        });
        EXPECT_FALSE(handOver(scratch, name, {QStringLiteral("orvel://translate?app=X")}));
        SingleInstance instance;
        EXPECT_FALSE(instance.listen(name));
        EXPECT_FALSE(instance.errorString().isEmpty());
        stranger.close();
        // What a listener that ended without removing it left behind is taken over.
        testing::writeBytes(scratch.path() / "orvel.socket", "");
        EXPECT_TRUE(instance.listen(name)) << instance.errorString().toStdString();
    }
}

TEST(SingleInstanceTest, AConnectionThatSendsNothingIsClosedAfterItsTimeOut) {
    testing::ScratchFolder scratch;
    const QString name = QString::fromStdString((scratch.path() / "orvel.socket").string());
    SingleInstance instance(nullptr, 200);
    ASSERT_TRUE(instance.listen(name));
    QLocalSocket idle;
    idle.connectToServer(name);
    ASSERT_TRUE(idle.waitForConnected(1000));
    EXPECT_TRUE(testing::processUntil([&] { return idle.state() == QLocalSocket::UnconnectedState; }, 3000));
    // The instance still serves the next start.
    EXPECT_TRUE(handOver(scratch, name, {}));
}

TEST(SingleInstanceTest, TheSocketIsThisUsersAloneAndGoesWithTheInstance) {
    struct Case {
        const char* name;
        // The socket's name in the scratch folder.
        std::string fileName;
        bool listens;
    };
    const std::vector<Case> cases = {
        {"a name that fits a socket's address", "orvel.socket", true},
        {"a name longer than a socket's address holds", std::string(120, 'n'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        const fs::path path = scratch.path() / c.fileName;
        {
            SingleInstance instance;
            ASSERT_EQ(instance.listen(QString::fromStdString(path.string())), c.listens);
            EXPECT_EQ(instance.errorString().isEmpty(), c.listens) << instance.errorString().toStdString();
            struct stat status {};
            ASSERT_EQ(::lstat(path.c_str(), &status) == 0, c.listens);
            if (c.listens) {
                EXPECT_TRUE(S_ISSOCK(status.st_mode));
                EXPECT_EQ(status.st_mode & 0777, 0600u);
            }
        }
        // The next start finds no socket left that nothing serves.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
    }
}

// A message may come in pieces, with pauses between them, as long as it comes within the time-out.
TEST(SingleInstanceTest, AMessageSentInPiecesIsTakenWhole) {
    testing::ScratchFolder scratch;
    const QString name = QString::fromStdString((scratch.path() / "orvel.socket").string());
    SingleInstance instance;
    ASSERT_TRUE(instance.listen(name));
    QStringList received;
    QObject::connect(&instance, &SingleInstance::linkReceived,
                     [&](const QString& link) { received << link; });
    QLocalSocket sender;
    sender.connectToServer(name);
    ASSERT_TRUE(sender.waitForConnected(1000));
    for (const char* piece : {"orvel://trans", "late?app=X\n", "orvel://b\n", "\n"}) {
        sender.write(piece);
        ASSERT_TRUE(sender.waitForBytesWritten(1000));
        testing::processUntil([] { return false; }, 30);
    }
    EXPECT_TRUE(testing::processUntil([&] { return received.size() == 2; }, 3000));
    EXPECT_EQ(received,
              (QStringList{QStringLiteral("orvel://translate?app=X"), QStringLiteral("orvel://b")}));
    // The answer may already have been read in while the links came in.
    const QByteArray expected(SingleInstance::acknowledgement);
    testing::processUntil(
        [&] { return sender.bytesAvailable() >= expected.size() || sender.waitForReadyRead(10); }, 3000);
    EXPECT_EQ(sender.readAll(), expected);
}

TEST(SingleInstanceTest, TheSocketLivesInAFolderOnlyThisUserCanOpen) {
    struct Case {
        const char* name;
        // Prepares "runtime" (the session's runtime folder when it exists) and "home" of the scratch
        // folder.
        std::function<void(const testing::ScratchFolder&)> prepare;
        // The folder expected to hold the socket, relative to the scratch folder; empty for none.
        std::string expectedFolder;
    };
    const std::string homeFolder = "home/.local/state/Orvel";
    const auto folderWithMode = [](std::string relative, mode_t mode) {
        return [relative, mode](const testing::ScratchFolder& scratch) {
            ::chmod(scratch.makeFolder(relative).c_str(), mode);
        };
    };
    const std::vector<Case> cases = {
        {"a private runtime folder", folderWithMode("runtime", 0700), "runtime"},
        {"without a runtime folder, one under the home is made", folderWithMode("home", 0755), homeFolder},
        {"a runtime folder others may enter is passed over", folderWithMode("runtime", 0755), homeFolder},
        {"the home's folder, opened wider, is closed again", folderWithMode(homeFolder, 0755), homeFolder},
        {"a link in place of the home's folder is refused",
         [&](const testing::ScratchFolder& scratch) {
             ::chmod(scratch.makeFolder("elsewhere").c_str(), 0700);
             scratch.makeFolder("home/.local/state");
             fs::create_symlink(scratch / "elsewhere", scratch / homeFolder);
         },
         ""},
        {"a file in place of the home's folder is refused",
         [&](const testing::ScratchFolder& scratch) { scratch.write(homeFolder, ""); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ScratchFolder scratch;
        c.prepare(scratch);
        const testing::ScopedEnvironment runtime("XDG_RUNTIME_DIR", (scratch / "runtime").string());
        const QString name = SingleInstance::serverName(scratch / "home");
        if (c.expectedFolder.empty()) {
            EXPECT_TRUE(name.isEmpty()) << name.toStdString();
            SingleInstance instance;
            EXPECT_FALSE(instance.listen(name));
            EXPECT_FALSE(instance.errorString().isEmpty());
            continue;
        }
        EXPECT_EQ(fs::path(name.toStdString()).parent_path(), scratch / c.expectedFolder);
        struct stat status {};
        ASSERT_EQ(::lstat((scratch / c.expectedFolder).c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0700u);
    }
}

} // namespace
} // namespace orvel
