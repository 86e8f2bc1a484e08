#pragma once
// What a start of Orvel tells the person about the Orvel that holds the home folder: while it waits for
// it, and when another start has taken the home folder from the Orvel that runs.

#include <QString>

class QMessageBox;

namespace orvel {

class InstanceStart;
class SingleInstance;
class TranslatorApp;

// Shown while `start` waits for the holder of its home folder; its buttons end the wait (stop()), or open
// Orvel beside a holder that is no live process of this machine (openAnyway()). The caller owns it.
QMessageBox* tellStillBusy(InstanceStart& start);

// Shown by the Orvel that runs when another start took its lock: writes over the home's projects are held
// until the person quits, or takes the home folder back (its lock, and its socket `socket` for
// `instance`) where the other is no live process of this machine.
void tellLockTaken(InstanceStart& start, SingleInstance& instance, const QString& socket, TranslatorApp& app);

} // namespace orvel
