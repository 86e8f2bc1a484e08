/*
 * Decides whether the pointer rests on the watched widget and emits heldChanged on each change.
 * Enter starts a hold and Hide ends one. Leave only marks the hold as doubtful and checks the
 * cursor position. While a doubtful hold is awaited, the timer checks again until the pointer is
 * found outside.
 */
#include "Orvel/views/PointerHold.h"

#include <QCursor>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace orvel {

namespace {
// Often enough that a change lands about as soon as the pointer leaves under a dialog.
constexpr int kLookAgainMilliseconds = 200;
} // namespace

PointerHold::PointerHold(QWidget* watched) : QObject(watched), m_watched(watched) {
    m_lookAgain.setInterval(kLookAgainMilliseconds);
    connect(&m_lookAgain, &QTimer::timeout, this, &PointerHold::lookAtPointer);
    // The filter sees the widget's crossing and hide events; as its child this object is destroyed
    // with it.
    watched->installEventFilter(this);
}

void PointerHold::setAwaited(bool awaited) {
    m_awaited = awaited;
    // Checks at once, so a newly awaited hold starts polling and a hold no longer awaited stops
    // the timer.
    lookAtPointer();
}

bool PointerHold::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_watched) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Enter || type == QEvent::Hide)
            setHeld(type == QEvent::Enter);
        else if (type == QEvent::Leave) {
            m_leftInside = true;
            lookAtPointer();
        }
    }
    return QObject::eventFilter(watched, event);
}

void PointerHold::setHeld(bool held) {
    // Any event-driven change settles the question, so the doubt and the polling end together.
    m_leftInside = false;
    m_lookAgain.stop();
    if (std::exchange(m_held, held) != held)
        emit heldChanged(held);
}

bool PointerHold::pointerInside() const {
    return m_watched->rect().contains(m_watched->mapFromGlobal(QCursor::pos()));
}

void PointerHold::lookAtPointer() {
    // Only a hold whose Leave came while the pointer stayed inside needs checking.
    if (!m_held || !m_leftInside)
        return;
    if (!pointerInside())
        setHeld(false);
    else if (!m_awaited)
        m_lookAgain.stop();
    else if (!m_lookAgain.isActive())
        m_lookAgain.start();
}

} // namespace orvel
