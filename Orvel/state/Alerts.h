#pragma once
// The modal alerts of the application's commands, so that the state can report an outcome without
// widgets: the views show them as message boxes, tests record them.

#include <QString>

namespace orvel {

struct Alert {
    QString message;
    QString informativeText;

    bool operator==(const Alert&) const = default;
};

// An alert that asks the person to choose between two buttons.
struct Question {
    Alert alert;
    // The safe choice: Return, Escape and a close of the alert choose it too, so that only a click or
    // the keyboard's focus on the other button chooses the other.
    QString defaultButton;
    QString otherButton;

    bool operator==(const Question&) const = default;
};

class Alerts {
  public:
    // `none`: the question ended without the person's answer, as when the application's loops are ended
    // from outside (the session ends).
    enum class Answer { defaultButton, otherButton, none };

    virtual ~Alerts() = default;
    // Shows `alert` with its one default button and returns when the person has dismissed it.
    virtual void show(const Alert& alert) = 0;
    // Shows `question` and returns the person's choice once made.
    virtual Answer ask(const Question& question) = 0;
};

} // namespace orvel
