#include "Orvel/app/InstanceDialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <optional>

#include "Orvel/app/HomeHolder.h"
#include "Orvel/app/InstanceStart.h"
#include "Orvel/views/PlainText.h"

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

void tellNotGuarded(QWidget* window, const QString& why) {
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(),
                                QApplication::translate("Orvel", "Orvel may be opened twice"),
                                QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("notGuarded"));
    box->setInformativeText(why);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

// Another start took this home folder from this Orvel: it saves nothing more until the person chooses to
// quit, or, where the other is no live process of this machine, to take the home folder back.
void tellLockTaken(QWidget* window, const QString& reason, bool mayTakeBack,
                   std::function<void(bool takeBack)> answered) {
    auto* box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), QString(),
                                QMessageBox::NoButton, window);
    box->setObjectName(QStringLiteral("lockTaken"));
    setPlainMessage(box, QApplication::translate("Orvel", "Another Orvel has opened this home folder"),
                    reason);
    QPushButton* quit = box->addButton(QApplication::translate("Orvel", "Quit"), QMessageBox::AcceptRole);
    QPushButton* takeBack = nullptr;
    if (mayTakeBack)
        takeBack = box->addButton(QApplication::translate("Orvel", "Take It Back"), QMessageBox::RejectRole);
    // Neither Return nor Escape takes the home folder back.
    box->setDefaultButton(quit);
    box->setEscapeButton(quit);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box, &QMessageBox::finished, box, [box, takeBack, answered = std::move(answered)] {
        answered(takeBack && box->clickedButton() == takeBack);
    });
    box->open();
}

} // namespace orvel
