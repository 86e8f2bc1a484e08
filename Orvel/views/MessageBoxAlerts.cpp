#include "Orvel/views/MessageBoxAlerts.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "Orvel/views/PlainText.h"

namespace orvel {

QWidget* MessageBoxAlerts::parent() const {
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

void MessageBoxAlerts::show(const Alert& alert) {
    QMessageBox box(parent());
    box.setObjectName(QStringLiteral("alert"));
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(QApplication::applicationDisplayName());
    setPlainMessage(&box, alert.message, alert.informativeText);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

Alerts::Answer MessageBoxAlerts::ask(const Question& question) {
    QMessageBox box(parent());
    box.setObjectName(QStringLiteral("question"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(QApplication::applicationDisplayName());
    setPlainMessage(&box, question.alert.message, question.alert.informativeText);
    QPushButton* other = box.addButton(actionText(question.otherButton), QMessageBox::DestructiveRole);
    QPushButton* safe = box.addButton(actionText(question.defaultButton), QMessageBox::AcceptRole);
    box.setDefaultButton(safe);
    // A close of the box, by Escape or its window's close button, is no choice of the other button.
    box.setEscapeButton(safe);
    box.exec();
    // Escape and a close click the default button: a box without a button clicked was ended from outside.
    if (!box.clickedButton())
        return Answer::none;
    return box.clickedButton() == other ? Answer::otherButton : Answer::defaultButton;
}

} // namespace orvel
