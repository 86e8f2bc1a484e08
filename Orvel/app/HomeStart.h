#pragma once
// The start of Orvel for a home folder as the program makes it, from the first look at the home's lock to
// the program's end: the start waits for the Orvel that holds the home (telling the person while it does),
// hands its links over, or becomes the home's Orvel. That one takes the links of later starts, watches its
// lock (asking the person once another start took it), and lets go of the lock and its socket at the end,
// after everything that could make them again has stopped.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "Orvel/app/HomeHolder.h"
#include "Orvel/app/InstanceStart.h"
#include "Orvel/app/SingleInstance.h"

class QMessageBox;
class QWidget;

namespace orvel {

class HomeStart : public QObject {
    Q_OBJECT

  public:
    // What the Orvel that runs does with what later starts and its lock bring. Each is called on the main
    // thread while the program runs.
    struct Program {
        std::function<void(const QString& link)> open;
        // Brings the window to the front: a later start handed its links over.
        std::function<void()> activate;
        // The window the question about a taken home belongs to.
        std::function<QWidget*()> window;
        // The person chose to quit once another Orvel took the home: ends without asking again.
        std::function<void()> endSession;
        // For the person, once another Orvel took the home and nothing can be written: what quitting
        // loses.
        std::function<QString()> lostOnQuit;
    };

    // `here` is the machine the holders of the lock are judged from.
    HomeStart(const std::filesystem::path& home, const QStringList& links, Machine here = Machine::thisOne());
    ~HomeStart() override;

    // Settles whether this start runs (InstanceStart::run()), telling the person while it waits.
    InstanceStart::Outcome run(int patienceMs = InstanceStart::defaultPatienceMs);
    // The start runs: takes later starts' links and watches the lock for `program`, which outlives this.
    // Tells the person when neither the lock nor the socket guards the home.
    void serve(Program program);
    // Ends the program (finishProgram()), letting go of the lock and the socket once the writes are made.
    int finish(int status);

    InstanceStart& instanceStart() { return m_start; }

  private:
    void lockTaken();
    void takenBack();

    QString m_socket;
    InstanceStart m_start;
    SingleInstance m_instance;
    Program m_program;
};

} // namespace orvel
