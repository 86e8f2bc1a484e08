#pragma once
// Alerts that tests read back instead of a person dismissing them.

#include <functional>
#include <ostream>
#include <vector>

#include "Orvel/state/Alerts.h"

namespace orvel {

inline void PrintTo(const Alert& alert, std::ostream* out) {
    *out << alert.message.toStdString() << " / " << alert.informativeText.toStdString();
}

namespace testing {

struct RecordingAlerts : Alerts {
    void show(const Alert& alert) override { shown.push_back(alert); }
    Answer ask(const Question& question) override {
        asked.push_back(question);
        return answer ? answer(question) : Answer::otherButton;
    }
    std::vector<Alert> shown;
    std::vector<Question> asked;
    std::function<Answer(const Question&)> answer; // none: the other button, so a repeated question ends
};

} // namespace testing
} // namespace orvel
