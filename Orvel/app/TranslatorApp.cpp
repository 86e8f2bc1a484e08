#include "Orvel/app/TranslatorApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Orvel/app/BlockedWindowCloses.h"
#include "Orvel/app/MainWindow.h"
#include "Orvel/app/UnsavedQuestion.h"
#include "Orvel/state/CommandLineTool.h"
#include "Orvel/state/Library.h"
#include "Orvel/state/ModelPreferences.h"
#include "Orvel/state/PackageUpdater.h"
#include "core/SystemLog.h"

namespace orvel {
namespace {

// What a window shows until its root view exists.
QWidget* placeholder(const QString& name, const QString& text) {
    auto* widget = new QWidget;
    widget->setObjectName(name);
    auto* layout = new QVBoxLayout(widget);
    auto* label = new QLabel(text, widget);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    return widget;
}

QWidget* mainPlaceholder(TranslatorApp&) {
    return placeholder(QStringLiteral("contentPlaceholder"),
                       TranslatorApp::tr("Orvel translates the interface of your apps."));
}

QWidget* settingsPlaceholder(TranslatorApp&) {
    QWidget* widget = placeholder(QStringLiteral("settingsPlaceholder"), TranslatorApp::tr("Model settings"));
    widget->resize(480, 320);
    return widget;
}

} // namespace

TranslatorApp::TranslatorApp(Services services, ModelPreferences& preferences, Alerts& alerts,
                             QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_preferences(preferences), m_alerts(alerts),
      m_updater(std::make_unique<PackageUpdater>(alerts, QCoreApplication::applicationVersion())),
      m_mainContent(&mainPlaceholder), m_settingsContent(&settingsPlaceholder) {
    // Closing the last window ends the application as a Quit does.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::lastWindowClosed, this, &TranslatorApp::quit);
}

TranslatorApp::~TranslatorApp() = default;

Library& TranslatorApp::library() {
    if (!m_library)
        m_library = std::make_unique<Library>(m_services);
    return *m_library;
}

MainWindow& TranslatorApp::mainWindow() {
    if (!m_mainWindow) {
        library();
        m_mainWindow = std::make_unique<MainWindow>(m_services.defaults);
        m_mainWindow->setContent(m_mainContent(*this));
        connect(m_mainWindow.get(), &MainWindow::aboutRequested, this, &TranslatorApp::about);
        connect(m_mainWindow.get(), &MainWindow::checkForUpdatesRequested, this,
                &TranslatorApp::checkForUpdates);
        connect(m_mainWindow.get(), &MainWindow::installCommandLineToolRequested, this,
                &TranslatorApp::installCommandLineTool);
        connect(m_mainWindow.get(), &MainWindow::settingsRequested, this, &TranslatorApp::showSettings);
        // Another window still shown (a window of its own, an alert) would keep the application running
        // without its main window. Not QCoreApplication::quit(): that only asks every window to close, and
        // one that refuses (an alert whose buttons all act) would keep the application running.
        connect(m_mainWindow.get(), &MainWindow::closed, this, [this] {
            quit();
            QCoreApplication::exit(0);
        });
        if (const std::optional<BlockedWindowCloses::Atoms> atoms = BlockedWindowCloses::displayAtoms())
            m_blockedCloses = std::make_unique<BlockedWindowCloses>(*m_mainWindow, *atoms);
    }
    return *m_mainWindow;
}

void TranslatorApp::showMainWindow() {
    MainWindow& window = mainWindow();
    // Raising a minimized window leaves it minimized: a link it was brought forward for would be applied
    // unseen. It comes back as it was before, maximized or full screen included.
    if (window.isMinimized())
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

void TranslatorApp::showSettings() {
    if (!m_settingsWindow) {
        // A window of its own that belongs to the main window, so that closing the main window still
        // ends the application.
        m_settingsWindow = m_settingsContent(*this);
        m_settingsWindow->setParent(&mainWindow(), Qt::Window);
        m_settingsWindow->setWindowTitle(tr("Settings"));
        m_settingsWindow->setObjectName(QStringLiteral("settings"));
    }
    m_settingsWindow->show();
    m_settingsWindow->raise();
    m_settingsWindow->activateWindow();
}

void TranslatorApp::open(const QString& url) {
    library().handle(url.toStdString());
}

void TranslatorApp::about() {
    m_alerts.show({tr("Orvel"), tr("Version %1").arg(QCoreApplication::applicationVersion())});
}

void TranslatorApp::checkForUpdates() {
    m_updater->checkForUpdates();
}

void TranslatorApp::installCommandLineTool() {
    orvel::installCommandLineTool(m_alerts, m_services.home,
                                  QCoreApplication::applicationDirPath().toStdString());
}

void TranslatorApp::quit() {
    end(true);
}

void TranslatorApp::endSession() {
    // A question under way about unsaved work is asked no more.
    m_sessionEnded = true;
    end(false);
    // Closing saves the window's place; ending the loops also ends an alert's, whatever window refused to
    // close.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::closeAllWindows();
    QCoreApplication::exit(0);
}

void TranslatorApp::flush() {
    // The loop ends without a Quit before it when the session manager ends the application.
    end(false);
    if (m_mainWindow)
        m_mainWindow->saveGeometryToDefaults();
}

QString TranslatorApp::lostOnQuit() {
    return orvel::lostOnQuit(m_library ? m_library->writeWaitingNow()
                                       : std::vector<Workspace::UnsavedProject>{});
}

void TranslatorApp::end(bool tellThePerson) {
    if (!m_library || std::exchange(m_quit, true))
        return;
    m_library->quit();
    std::vector<Workspace::UnsavedProject> unsaved = m_library->unsavedProjects();
    // Only the person loses what the disk refused, by choosing to: Try Again writes it all once more (the
    // room made meanwhile takes it) and asks again about what still failed.
    while (!unsaved.empty()) {
        for (const Workspace::UnsavedProject& project : unsaved)
            SystemLog::info("Application", "Edits of " + project.app + " in " + project.language + " (" +
                                               std::to_string(project.answers) + " answers, " +
                                               std::to_string(project.edits) +
                                               " edits) could not be written: " + project.error);
        if (!tellThePerson || m_sessionEnded)
            return;
        // Unanswered (the loops were ended from outside) is no choice to try again either.
        if (m_alerts.ask(unsavedQuestion(unsaved)) != Alerts::Answer::defaultButton)
            return;
        unsaved = m_library->writeUnsavedNow();
    }
}

} // namespace orvel
