#pragma once
// Running the main thread's event loop in tests, for work that hands its result back to it.

#include <QCoreApplication>

#include "Orvel/state/Background.h"
#include "tests/Orvel/state/ProcessUntil.h"

namespace orvel::testing {

// Gives queued main-thread work a chance to run, for checks that something did not happen.
inline void processPendingEvents() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Runs the main thread until the background work has settled (see backgroundSettled) or `limitMs`
// passes; returns whether it settled.
inline bool settleBackgroundWork(int limitMs = 10000) {
    return processUntil(backgroundSettled, limitMs);
}

} // namespace orvel::testing
