#include "Orvel/views/FocusInTurn.h"

#include <QApplication>
#include <QPointer>

#include <utility>

namespace orvel {

namespace {

bool holdsFocus(const QWidget* control) {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == control || control->isAncestorOf(focus));
}

// Hears every move of the focus and takes back the ones Qt makes away from a control that went.
class FocusRest : public QObject {
  public:
    FocusRest(QWidget* area, std::function<QWidget*()> rest)
        : QObject(area), m_area(area), m_rest(std::move(rest)) {
        connect(qApp, &QApplication::focusChanged, this, &FocusRest::moved);
    }

  private:
    void moved(QWidget* old, QWidget* now) {
        const bool held = std::exchange(m_held, now && now->isVisible() && now->isEnabled());
        // A control that is still shown and enabled lost the focus to Tab, a click or the program, or is
        // being destroyed; one that never showed was given the focus by the program. Neither is Qt
        // passing it on from a control that went.
        if (!held || !old || (old->isVisible() && old->isEnabled()))
            return;
        if (!m_area || !m_area->isVisible() || !m_area->isAncestorOf(old))
            return;
        QWidget* rest = m_rest();
        if (!rest || rest == now || !rest->isVisible() || !rest->isEnabled())
            return;
        rest->setFocus(Qt::OtherFocusReason);
    }

    QPointer<QWidget> m_area;
    std::function<QWidget*()> m_rest;
    // The focus came to a control that showed and took keys.
    bool m_held = false;
};

} // namespace

void showInTurn(std::initializer_list<std::pair<QWidget*, bool>> controls, QWidget* rest) {
    bool leaving = false;
    QWidget* taking = nullptr;
    for (const auto& [control, shown] : controls) {
        if (shown) {
            control->setVisible(true);
            if (!taking && control->isEnabled())
                taking = control;
        } else if (control->isVisible() && holdsFocus(control)) {
            leaving = true;
        }
    }
    // Handed over while the control still stands: hidden first, it would pass the focus on itself.
    if (leaving && (taking || rest))
        (taking ? taking : rest)->setFocus(Qt::OtherFocusReason);
    for (const auto& [control, shown] : controls)
        if (!shown)
            control->setVisible(false);
}

void enableInTurn(QWidget* control, bool enabled, QWidget* rest) {
    if (!enabled && control->isEnabled() && holdsFocus(control) && rest)
        rest->setFocus(Qt::OtherFocusReason);
    control->setEnabled(enabled);
}

void restFocusOn(QWidget* area, std::function<QWidget*()> rest) {
    new FocusRest(area, std::move(rest));
}

} // namespace orvel
