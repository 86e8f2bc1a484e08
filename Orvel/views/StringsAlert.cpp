/*
 * Maps a workspace problem to the alert shown over the strings: a title, an optional message and a
 * list of buttons, each with a label, a flag and the action it requests. Kinds that need the
 * person to act get an action button beside Cancel. The three failure kinds show the problem's own
 * text as the message with no buttons. The app name fills the placeholder wherever a title or
 * message mentions the app.
 */
#include "Orvel/views/StringsAlert.h"

#include "Orvel/state/LanguageNames.h"
#include "Orvel/views/TextKeys.h"

namespace orvel {

namespace {

StringsAlert::Button cancelButton() {
    // Shared by every kind that has an action button. It requests Action::none and is the only
    // button built here with its flag set to true.
    return {localized("Cancel"), true, StringsAlert::Action::none};
}

} // namespace

StringsAlert stringsAlert(const WorkspaceProblem& problem, const QString& appName) {
    using Kind = WorkspaceProblem::Kind;
    switch (problem.kind) {
    case Kind::accessibility:
        return {
            localized("Allow Accessibility access?"),
            localizedFormat("Orvel reads the windows of %@ to learn where each string appears. That needs "
                            "the desktop's accessibility support, which is off. Turn On Accessibility "
                            "switches it on for this session and opens the desktop's accessibility settings "
                            "where there are any. Apps opened before it was on must be opened again.",
                            {appName}),
            {{localized("Turn On Accessibility"), false, StringsAlert::Action::openAccessibilitySettings},
             cancelButton()}};
    case Kind::notRunning:
        // No message here: the title names the app and the button offers to launch it.
        return {localizedFormat("%@ is not running", {appName}),
                {},
                {{localizedFormat("Open %@", {appName}), false, StringsAlert::Action::launchApp},
                 cancelButton()}};
    case Kind::failed:
        // Failed, captureFailed and capturedInPart pass problem.text through unchanged as the
        // message and list no buttons.
        return {localized("Translation failed"), QString::fromStdString(problem.text), {}};
    case Kind::captureFailed:
        return {localized("Capture Context failed"), QString::fromStdString(problem.text), {}};
    case Kind::capturedInPart:
        return {localized("Some screens were read only in part"), QString::fromStdString(problem.text), {}};
    case Kind::keptAside:
        // The program's explanation comes first, then a blank line from the two newlines, then
        // problem.text.
        return {localized("A project file was changed by another program"),
                localized("Orvel kept that program's version beside it before saving its own:") + "\n\n" +
                    QString::fromStdString(problem.text),
                {}};
    case Kind::unsupportedLanguage:
        // Here problem.text goes through displayName before it fills the title; the third argument
        // describes the placeholder.
        return {localizedFormat("Apple Intelligence can't translate into %@",
                                {QString::fromStdString(displayName(problem.text))}, "%@ is a language name"),
                localized("Choose another provider in Settings."),
                {{localized("Open Settings"), false, StringsAlert::Action::openSettings}, cancelButton()}};
    }
    // Reached only for a kind outside the enumerators; it yields an alert with empty title,
    // message and buttons.
    return {};
}

} // namespace orvel
