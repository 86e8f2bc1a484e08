/*
 * Checks that stringsAlert turns each kind of WorkspaceProblem, with the app name "A&B", into the
 * expected title, message and buttons. Each case is checked under its own trace label.
 */
#include "Orvel/views/StringsAlert.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvel {
namespace {

using Action = StringsAlert::Action;
using Button = StringsAlert::Button;

TEST(StringsAlert, EachProblemHasItsTitleMessageAndButtons) {
    struct Case {
        const char* name;
        WorkspaceProblem problem;
        QString title;
        QString message;
        std::vector<Button> buttons;
    };
    // Every case that offers a choice ends with this same button, and the cases that only report a
    // failure expect no buttons at all.
    const Button cancel{"Cancel", true, Action::none};
    // The app name shows up in titles and messages where the problem mentions it. A failure's text
    // is passed on as given, markup included, or empty. Kept-aside paths follow a fixed sentence
    // and a blank line. A language code such as "de" becomes the language's name.
    const std::vector<Case> cases{
        {"accessibility",
         WorkspaceProblem::accessibility(),
         "Allow Accessibility access?",
         "Orvel reads the windows of A&B to learn where each string appears. That needs the desktop's "
         "accessibility support, which is off. Turn On Accessibility switches it on for this session and "
         "opens the desktop's accessibility settings where there are any. Apps opened before it was on must "
         "be opened again.",
         {{"Turn On Accessibility", false, Action::openAccessibilitySettings}, cancel}},
        {"not running",
         WorkspaceProblem::notRunning(),
         "A&B is not running",
         "",
         {{"Open A&B", false, Action::launchApp}, cancel}},
        {"failed",
         WorkspaceProblem::failed("<b>disk</b> full"),
         "Translation failed",
         "<b>disk</b> full",
         {}},
        {"failed without a message", WorkspaceProblem::failed(""), "Translation failed", "", {}},
        {"capture failed", WorkspaceProblem::captureFailed("x"), "Capture Context failed", "x", {}},
        {"in part", WorkspaceProblem::capturedInPart("x"), "Some screens were read only in part", "x", {}},
        {"kept aside",
         WorkspaceProblem::keptAside("/a/de.json.changed\n/a/de.json.changed-2"),
         "A project file was changed by another program",
         "Orvel kept that program's version beside it before saving its own:\n\n/a/de.json.changed\n"
         "/a/de.json.changed-2",
         {}},
        {"unsupported language",
         WorkspaceProblem::unsupportedLanguage("de"),
         "Apple Intelligence can't translate into German",
         "Choose another provider in Settings.",
         {{"Open Settings", false, Action::openSettings}, cancel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same app name is used in every case, so each place it appears can be checked against
        // the expected text.
        const StringsAlert alert = stringsAlert(c.problem, QStringLiteral("A&B"));
        EXPECT_EQ(alert.title, c.title);
        EXPECT_EQ(alert.message, c.message);
        EXPECT_EQ(alert.buttons, c.buttons);
    }
}

} // namespace
} // namespace orvel
