#pragma once
// What a start of Orvel tells the person about the Orvel that holds the home folder: while it waits for
// it, and when another start has taken the home folder from the Orvel that runs.

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

namespace orvel {

class InstanceStart;

// Shown while `start` waits for the holder of its home folder; its buttons end the wait (stop()), or open
// Orvel beside a holder that is no live process of this machine (openAnyway()). The caller owns it.
QMessageBox* tellStillBusy(InstanceStart& start);

// Shown over `window` when neither the lock nor the socket of this home folder could be had, saying `why` a
// second Orvel could run beside this one.
void tellNotGuarded(QWidget* window, const QString& why);

// Shown by the Orvel that runs, over `window`, when another start took its lock, saying `reason`: the person
// quits, or takes the home folder back where `mayTakeBack` (the other is no live process of this machine).
// `answered` is told which, once; neither Return nor Escape takes the home back.
void tellLockTaken(QWidget* window, const QString& reason, bool mayTakeBack,
                   std::function<void(bool takeBack)> answered);

} // namespace orvel
