// The application's end: every workspace writes what it holds, and only edits that could not be written
// even then are told, once, naming the app, the language and the error, before the application ends; an
// end that the session makes tells nobody, since nobody may be there to answer.

#include "Orvel/app/TranslatorApp.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <optional>
#include <string>
#include <vector>

#include "Orvel/app/BlockedWindowCloses.h"
#include "Orvel/app/MainWindow.h"
#include "Orvel/state/Library.h"
#include "core/FileIO.h"
#include "core/HomeWrites.h"
#include "tests/Orvel/state/FullDisk.h"
#include "tests/Orvel/state/LibraryFixture.h"
#include "tests/Orvel/state/RecordingAlerts.h"

namespace orvel {
namespace {

constexpr const char* openID = "Main\x1FOpen";

class TranslatorAppEndTest : public testing::LibraryTest {
  protected:
    // The app Notes with "Open", installed with a German project that translates nothing yet.
    TranslatableApp notesInGerman() {
        const TranslatableApp notes = bundle("com.example.Notes", "1", "Notes", {{"Open", "Open"}});
        engine.install({notes});
        writeProject(notes, "de");
        defaults.set("language.com.example.Notes", std::string("de"));
        return notes;
    }

    testing::RecordingAlerts alerts;
};

TEST_F(TranslatorAppEndTest, TheEndTellsOfEditsOnlyWhenItCannotWriteThem) {
    // The person's Quit; a termination signal or a logout; the main loop ending without either before.
    enum class End { quit, session, loopEnds };
    struct Case {
        const char* name;
        // The edit was written back onto a full disk before the end.
        bool failedBefore;
        // The edit still waits for its write-back when the application ends.
        bool waitingAtTheEnd;
        bool fullAtTheEnd;
        End end;
        bool told;
    };
    const std::vector<Case> cases{
        {"an edit written before the end", false, false, false, End::quit, false},
        {"an edit that waits, written at the end", false, true, false, End::quit, false},
        {"an edit that failed, written at the end", true, false, false, End::quit, false},
        {"an edit that waits, onto a disk full at the end", false, true, true, End::quit, true},
        {"an edit that failed and fails again at the end", true, false, true, End::quit, true},
        {"an edit that waits, written at the session's end", false, true, false, End::session, false},
        {"an edit that waits, onto a disk full at the session's end", false, true, true, End::session, false},
        {"an edit that failed and fails again at the end of the loop", true, false, true, End::loopEnds,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.asked.clear();
        const TranslatableApp notes = notesInGerman();
        auto translator = std::make_unique<TranslatorApp>(services(), preferences, alerts);
        Workspace& workspace = translator->library().workspace(notes);
        settle();
        std::optional<testing::FullDisk> disk;
        if (c.failedBefore)
            disk.emplace();
        workspace.setText("Öffnen", openID);
        if (!c.waitingAtTheEnd)
            timers.advance(Workspace::writeBackDelay);
        disk.reset();
        if (c.fullAtTheEnd)
            disk.emplace();

        switch (c.end) {
        case End::quit:
            translator->quit();
            break;
        case End::session:
            translator->endSession();
            break;
        case End::loopEnds:
            break;
        }
        // The end of the main loop asks again; the person is told once.
        translator->flush();
        disk.reset();

        ASSERT_EQ(alerts.asked.size(), c.told ? 1u : 0u);
        const auto& stored = TranslationProject::load(notes, "de").translations;
        const auto found = stored.find(openID);
        EXPECT_EQ(found == stored.end() ? std::nullopt : found->second.text,
                  c.fullAtTheEnd ? std::nullopt : std::optional<std::string>("Öffnen"));
        if (c.told) {
            const Alert& alert = alerts.asked.front().alert;
            EXPECT_EQ(alert.message, "Some answers and edits could not be saved");
            EXPECT_TRUE(alert.informativeText.contains("Notes in German, 1 edit not saved: "))
                << alert.informativeText.toStdString();
            EXPECT_TRUE(alert.informativeText.contains("No space left on device"))
                << alert.informativeText.toStdString();
        }
        translator.reset();
        settle();
    }
}

// A last save that fails asks before the edits are lost: Try Again (the first answer) writes them again,
// and only Quit Anyway (any later one), or the session's end, ends the application without them.
TEST_F(TranslatorAppEndTest, ALastSaveThatFailsAsksBeforeTheEditsAreLost) {
    struct Case {
        const char* name;
        bool closeWindow;
        bool roomMadeWhileAsked;
        bool sessionEndsWhileAsked;
        std::size_t asked;
    };
    const std::vector<Case> cases{
        {"room made, then Try Again", false, true, false, 1},
        {"Try Again fails, then Quit Anyway", false, false, false, 2},
        {"the session ends while it asks", false, false, true, 1},
        {"the main window closed, room made, then Try Again", true, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.asked.clear();
        const TranslatableApp notes = notesInGerman();
        const std::string before = FileIO::read(TranslationProject::fileURL(notes, "de"));
        auto translator = std::make_unique<TranslatorApp>(services(), preferences, alerts);
        Workspace& workspace = translator->library().workspace(notes);
        settle();
        workspace.setText("Öffnen", openID);
        testing::FullDisk disk;
        alerts.answer = [&](const Question&) {
            disk.full = !c.roomMadeWhileAsked;
            if (c.sessionEndsWhileAsked)
                translator->endSession();
            return alerts.asked.size() == 1 ? Alerts::Answer::defaultButton : Alerts::Answer::otherButton;
        };
        if (c.closeWindow) {
            translator->showMainWindow();
            QTimer::singleShot(0, &translator->mainWindow(), [&] { translator->mainWindow().close(); });
            EXPECT_EQ(QCoreApplication::exec(), 0);
        } else {
            translator->quit();
        }
        EXPECT_EQ(alerts.asked.size(), c.asked);
        EXPECT_EQ(TranslationProject::load(notes, "de").translations.contains(openID), c.roomMadeWhileAsked);
        EXPECT_EQ(FileIO::read(TranslationProject::fileURL(notes, "de")) == before, !c.roomMadeWhileAsked);
        translator.reset();
        settle();
    }
}

// A close of the main window ends the application as its Quit does, whatever other window is shown and
// whether or not that window would close.
TEST_F(TranslatorAppEndTest, ClosingTheMainWindowEndsTheApplication) {
    enum class Shown { nothingElse, windowOfItsOwn, windowModalAlert, applicationModalAlert, stubbornSheet };
    // The person closes the window or chooses Quit, the window manager asks for the close (as a click on
    // the window's close button does), or the session ends.
    enum class By { close, quitCommand, windowManager, session };
    struct Case {
        const char* name;
        Shown shown;
        By by;
    };
    const std::vector<Case> cases{
        {"the main window alone", Shown::nothingElse, By::close},
        {"beside a window of its own", Shown::windowOfItsOwn, By::close},
        {"by the window manager, over an alert of the window", Shown::windowModalAlert, By::windowManager},
        {"by the window manager, over an alert waited for", Shown::applicationModalAlert, By::windowManager},
        {"by the window manager, over a sheet that no close answers", Shown::stubbornSheet,
         By::windowManager},
        {"by the Quit command, over a sheet that no close answers", Shown::stubbornSheet, By::quitCommand},
        {"by the session's end, over a sheet that no close answers", Shown::stubbornSheet, By::session},
    };
    const BlockedWindowCloses::Atoms atoms{7, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TranslatableApp notes = notesInGerman();
        auto translator = std::make_unique<TranslatorApp>(services(), preferences, alerts);
        translator->showMainWindow();
        MainWindow& window = translator->mainWindow();
        BlockedWindowCloses closes(window, atoms);
        Workspace& workspace = translator->library().workspace(notes);
        settle();
        workspace.setText("Öffnen", openID);
        QWidget other;
        if (c.shown == Shown::windowOfItsOwn)
            other.show();
        auto* alert =
            new QMessageBox(QMessageBox::Information, "Orvel", "Checking", QMessageBox::Ok, &window);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        if (c.shown == Shown::windowModalAlert) {
            alert->setWindowModality(Qt::WindowModal);
            alert->open();
        }
        if (c.shown == Shown::applicationModalAlert || c.shown == Shown::stubbornSheet)
            QTimer::singleShot(0, alert, [alert] { alert->exec(); });
        // Over the alert waited for, as a link that arrives meanwhile can show one: its buttons all act, so
        // a close of the sheet itself is refused.
        if (c.shown == Shown::stubbornSheet)
            QTimer::singleShot(0, &window, [&window] {
                auto* sheet = new QMessageBox(QMessageBox::Warning, "Orvel", "Notes is not running",
                                              QMessageBox::NoButton, &window);
                sheet->addButton(QStringLiteral("Open Notes"), QMessageBox::AcceptRole);
                sheet->addButton(QStringLiteral("Open Settings"), QMessageBox::AcceptRole);
                sheet->setAttribute(Qt::WA_DeleteOnClose);
                sheet->setWindowModality(Qt::WindowModal);
                sheet->open();
            });

        QTimer::singleShot(1, &window, [&] {
            switch (c.by) {
            case By::close:
                window.close();
                return;
            case By::quitCommand:
                window.findChild<QAction*>(QStringLiteral("quit"))->trigger();
                return;
            case By::session:
                translator->endSession();
                return;
            case By::windowManager:
                break;
            }
            xcb_client_message_event_t request{};
            request.response_type = XCB_CLIENT_MESSAGE;
            request.format = 32;
            request.window = static_cast<xcb_window_t>(window.internalWinId());
            request.type = atoms.protocols;
            request.data.data32[0] = atoms.deleteWindow;
            qintptr result = 0;
            QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"),
                                                                    &request, &result);
        });
        // A bound for a close that is ignored, far beyond what an end takes.
        QTimer never;
        never.callOnTimeout([] { QCoreApplication::exit(1); });
        never.start(60000);
        EXPECT_EQ(QCoreApplication::exec(), 0);

        const auto& stored = TranslationProject::load(notes, "de").translations;
        const auto found = stored.find(openID);
        EXPECT_EQ(found == stored.end() ? std::nullopt : found->second.text,
                  std::optional<std::string>("Öffnen"));
        translator.reset();
        settle();
    }
}

// Once another Orvel holds the home nothing can be written: the question says what quitting loses, the
// edits that still waited for their write included.
TEST_F(TranslatorAppEndTest, WhileAnotherOrvelHoldsTheHomeQuittingNamesWhatItLoses) {
    struct Case {
        const char* name;
        bool edited;
        const char* said;
    };
    const std::vector<Case> cases{
        {"nothing changed", false, "Quit it, and nothing is lost"},
        {"an edit still waiting for its write", true, "lost: 1 edit (Notes in German)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TranslatableApp notes = notesInGerman();
        TranslatorApp translator(services(), preferences, alerts);
        Workspace& workspace = translator.library().workspace(notes);
        settle();
        if (c.edited)
            workspace.setText("Öffnen", openID);
        HomeWrites::hold("Another Orvel has opened this home folder.");
        const QString lost = translator.lostOnQuit();
        HomeWrites::release();
        EXPECT_TRUE(lost.contains(QString::fromUtf8(c.said))) << lost.toStdString();
        EXPECT_FALSE(workspace.problem().has_value());
    }
}

} // namespace
} // namespace orvel
