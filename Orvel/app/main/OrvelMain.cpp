// orvel [link…]: starts Orvel, or hands the links (orvel://translate?app=…&language=…) to the Orvel that
// already runs for this home folder and ends.
#include <QApplication>

#include <filesystem>
#include <memory>
#include <optional>

#include "Orvel/app/ApplicationServices.h"
#include "Orvel/app/HomeStart.h"
#include "Orvel/app/MainContent.h"
#include "Orvel/app/MainWindow.h"
#include "Orvel/app/TerminationSignals.h"
#include "Orvel/app/TranslatorApp.h"
#include "Orvel/views/ModelSettingsView.h"
#include "Orvel/views/SystemPlatformServices.h"
#include "core/FreedMemory.h"
#include "core/OrvelPaths.h"

int main(int argc, char** argv) {
    orvel::FreedMemory::limitPools();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orvel"));
    QApplication::setApplicationVersion(QStringLiteral(ORVEL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("orvel"));
    const QStringList links = QApplication::arguments().mid(1);

    // Held, when this start is the home's Orvel, until the program ends.
    orvel::HomeStart start(orvel::OrvelPaths::home(), links);
    const orvel::InstanceStart::Outcome outcome = start.run();
    if (outcome != orvel::InstanceStart::Outcome::first)
        return outcome == orvel::InstanceStart::Outcome::handedOver ? 0 : 1;

    int status = 0;
    // Workers of the runs, the updates and the captures still finishing after the application's end read
    // through the services: those outlive them, and stay when the program ends without waiting for them.
    orvel::ApplicationServices services;
    {
        orvel::TranslatorApp app(services.services(), services.preferences(), services.alerts());
        orvel::SystemPlatformServices platform([&services] { services.accessibility().requestTrust(); },
                                               [&app] { app.showSettings(); });
        app.setMainContentFactory([&platform](orvel::TranslatorApp& owner) {
            return orvel::makeMainContent(owner.library(), owner.preferences(), platform,
                                          [&owner] { owner.showSettings(); });
        });
        app.setSettingsContentFactory(
            [](orvel::TranslatorApp& owner) { return new orvel::ModelSettingsView(owner.preferences()); });
        QObject::connect(&application, &QApplication::aboutToQuit, &app, &orvel::TranslatorApp::flush);
        orvel::TerminationSignals endings;
        QObject::connect(&endings, &orvel::TerminationSignals::received, &app,
                         &orvel::TranslatorApp::endSession);

        app.showMainWindow();
        start.serve({[&app](const QString& link) { app.open(link); }, [&app] { app.showMainWindow(); },
                     [&app]() -> QWidget* { return &app.mainWindow(); }, [&app] { app.endSession(); },
                     [&app] { return app.lostOnQuit(); }});
        for (const QString& link : links)
            app.open(link);
        status = QApplication::exec();
    }
    return start.finish(status);
}
