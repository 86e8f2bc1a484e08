// orvel_instance_probe [--busy-until FILE] [--answer DIALOG=BUTTON]… [--host NAME] [--working-at-end]
// [link…]: Orvel's own start for $ORVEL_HOME (HomeStart, its dialogs included) without the application's
// windows, for the tests of starts beside a running, stopped or busy Orvel. It prints one line per event:
// "dialog <name>: <button>|<button>…" for every dialog of the start that shows (the still-busy one is
// followed by "holder <pid> <machine> <place>"), which it then answers as --answer says (a button's text,
// or "Escape"); "handed over", "first", "link <link>" for every link it receives, "ended" when the
// person's answer ends it. --host stands in for the machine's host name, as after a rename. With
// --busy-until it blocks its loop after "first" until FILE exists; with --working-at-end a read still
// runs in the background when it ends. SIGTERM ends it as Orvel ends.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>

#include "Orvel/app/HomeStart.h"
#include "Orvel/app/TerminationSignals.h"
#include "Orvel/state/Background.h"
#include "core/OrvelPaths.h"

namespace {

const char* const placeNames[] = {"here", "session", "elsewhere", "gone", "not holding"};

void say(const QString& line) {
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

// Says every dialog of the start as it shows, and answers it as asked.
class DialogAnswers : public QObject {
  public:
    DialogAnswers(std::map<QString, QString> answers, orvel::HomeStart& start)
        : m_answers(std::move(answers)), m_start(start) {
        connect(&m_look, &QTimer::timeout, this, &DialogAnswers::look);
        m_look.start(20);
    }

  private:
    void look() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible() || !m_seen.insert(box).second)
                continue;
            QStringList buttons;
            for (QAbstractButton* button : box->buttons())
                buttons << button->text();
            say(QStringLiteral("dialog %1: %2").arg(box->objectName(), buttons.join(QLatin1Char('|'))));
            if (box->objectName() == QStringLiteral("stillBusy"))
                if (const std::optional<orvel::HomeHolder> holder = m_start.instanceStart().holder())
                    say(QStringLiteral("holder %1 %2 %3")
                            .arg(holder->pid)
                            .arg(holder->machine, placeNames[static_cast<int>(holder->place)]));
            const auto answer = m_answers.find(box->objectName());
            if (answer == m_answers.end())
                continue;
            if (answer->second == QStringLiteral("Escape")) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &escape);
                continue;
            }
            for (QAbstractButton* button : box->buttons())
                if (button->text() == answer->second)
                    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        }
    }

    std::map<QString, QString> m_answers;
    orvel::HomeStart& m_start;
    std::set<QObject*> m_seen;
    QTimer m_look;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QStringList links = QApplication::arguments().mid(1);
    QString busyUntil;
    std::map<QString, QString> answers;
    orvel::Machine here = orvel::Machine::thisOne();
    bool workingAtEnd = false;
    while (!links.isEmpty() && links.first().startsWith(QStringLiteral("--"))) {
        const QString option = links.takeFirst();
        if (option == QStringLiteral("--working-at-end")) {
            workingAtEnd = true;
            continue;
        }
        const QString value = links.takeFirst();
        if (option == QStringLiteral("--busy-until"))
            busyUntil = value;
        else if (option == QStringLiteral("--host"))
            here.hostName = value;
        else if (option == QStringLiteral("--answer"))
            answers[value.section(QLatin1Char('='), 0, 0)] = value.section(QLatin1Char('='), 1);
    }
    orvel::HomeStart start(orvel::OrvelPaths::home(), links, here);
    DialogAnswers dialogs(answers, start);
    switch (start.run(300)) {
    case orvel::InstanceStart::Outcome::handedOver:
        say(QStringLiteral("handed over"));
        return 0;
    case orvel::InstanceStart::Outcome::gaveUp:
        return 1;
    case orvel::InstanceStart::Outcome::first:
        break;
    }
    QWidget window;
    orvel::TerminationSignals endings;
    QObject::connect(&endings, &orvel::TerminationSignals::received, &QApplication::quit);
    start.serve({[](const QString& link) { say(QStringLiteral("link ") + link); }, [] {},
                 [&window] { return &window; },
                 [] {
                     say(QStringLiteral("ended"));
                     QApplication::quit();
                 },
                 [] { return QString(); }});
    say(QStringLiteral("first"));
    if (workingAtEnd)
        orvel::runInBackground(
            nullptr,
            []() -> std::function<void()> {
                std::this_thread::sleep_for(std::chrono::seconds(30));
                return {};
            },
            orvel::AtTheEnd::leftBehind);
    while (!busyUntil.isEmpty() && !std::filesystem::exists(busyUntil.toStdString()))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return start.finish(QApplication::exec());
}
