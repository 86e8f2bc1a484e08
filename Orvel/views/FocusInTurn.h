#pragma once
// Controls that take each other's place, such as a main action that turns into "Stop" and back, and
// controls that go as they act, such as Keep. When the control that has the keyboard focus goes or is
// disabled, the focus goes to the control that takes its place, or else to the one the person expects
// next, never on along the focus chain, where it could land in a text field and turn the next key meant
// for the button into an edit.

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <utility>

namespace orvel {

// Shows or hides each control as paired. The focus of a control hidden here goes to the first control
// shown here, in the order given, or to `rest` when none is.
void showInTurn(std::initializer_list<std::pair<QWidget*, bool>> controls, QWidget* rest);

// Enables or disables `control`; when that takes its focus, the focus goes to `rest`.
void enableInTurn(QWidget* control, bool enabled, QWidget* rest);

// For as long as `area` lives: when the widget with the focus in it is hidden or disabled (a button that
// goes or greys as it acts, a section or row that closes), the focus goes to the widget `rest` gives at
// that moment, instead of on along the focus chain. Nothing is moved when `rest` gives none or one that
// cannot take the focus, nor when the area or its window goes as a whole.
void restFocusOn(QWidget* area, std::function<QWidget*()> rest);

} // namespace orvel
