#include "Orvel/app/InstanceDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "Orvel/app/HomeHolder.h"
#include "Orvel/app/InstanceStart.h"
#include "Orvel/app/MainWindow.h"
#include "Orvel/app/SingleInstance.h"
#include "Orvel/app/TranslatorApp.h"
#include "Orvel/views/PlainText.h"
#include "core/HomeWrites.h"
#include "core/SystemLog.h"

namespace orvel {

// The Orvel that holds this home folder has not taken this start's links yet: the person learns which
// one it is, since when and why, and may stop waiting. Only a holder that is no live process of this
// machine may be opened beside, and never by a mere Return.
QMessageBox* tellStillBusy(InstanceStart& start) {
    const std::optional<HomeHolder> holder = start.holder();
    auto* box = new QMessageBox(QMessageBox::Information, QApplication::applicationDisplayName(), QString(),
                                QMessageBox::NoButton);
    box->setObjectName(QStringLiteral("stillBusy"));
    // The machine's name comes from the lock file.
    setPlainMessage(
        box, holder ? holder->title() : QApplication::translate("Orvel", "Orvel is still busy"),
        holder ? holder->description()
               : QApplication::translate("Orvel", "Orvel is already open for this home folder, but its lock "
                                                  "file names no Orvel. You can open Orvel anyway; two "
                                                  "Orvels on one home folder can overwrite each other\u2019s "
                                                  "work."));
    QPushButton* openAnyway = nullptr;
    if (!holder || holder->mayOpenAnyway())
        openAnyway = box->addButton(QApplication::translate("Orvel", "Open Anyway"), QMessageBox::AcceptRole);
    QPushButton* stopWaiting =
        box->addButton(QApplication::translate("Orvel", "Stop Waiting"), QMessageBox::RejectRole);
    box->setDefaultButton(stopWaiting);
    box->setEscapeButton(stopWaiting);
    QObject::connect(box, &QMessageBox::finished, &start, [box, openAnyway, &start] {
        if (openAnyway && box->clickedButton() == openAnyway)
            start.openAnyway();
        else
            start.stop();
    });
    box->show();
    return box;
}

// Another start took this home folder from this Orvel: it saves nothing more until the person chooses to
// quit, or, where the other is no live process of this machine, to take the home folder back.
void tellLockTaken(InstanceStart& start, SingleInstance& instance, const QString& socket,
                   TranslatorApp& app) {
    const std::optional<HomeHolder> taker = HomeHolder::of(start.lock().fileName());
    const QString reason = lockTakenDescription(taker);
    HomeWrites::hold(reason.toStdString());
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), QString(),
                                QMessageBox::NoButton, &app.mainWindow());
    box->setObjectName(QStringLiteral("lockTaken"));
    setPlainMessage(box, QApplication::translate("Orvel", "Another Orvel has opened this home folder"),
                    reason);
    QPushButton* quit = box->addButton(QApplication::translate("Orvel", "Quit"), QMessageBox::AcceptRole);
    QPushButton* takeBack = nullptr;
    if (taker && taker->mayOpenAnyway())
        takeBack = box->addButton(QApplication::translate("Orvel", "Take It Back"), QMessageBox::RejectRole);
    // Neither Return nor Escape takes the home folder back.
    box->setDefaultButton(quit);
    box->setEscapeButton(quit);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, &app, [box, takeBack, &start, &instance, socket, &app] {
        if (!takeBack || box->clickedButton() != takeBack || !start.lock().takeOver())
            return app.endSession();
        HomeWrites::release();
        if (!instance.listen(socket, true))
            SystemLog::info("Application",
                            "Links from later starts cannot arrive: " + instance.errorString().toStdString());
        start.lock().watch();
    });
    box->open();
}

} // namespace orvel
