/*
 * Builds each reason a context capture can fail as a CaptureError. Each one carries a Kind for
 * code to branch on, the running copy's bundle path (only for otherCopyRunning) and a message for
 * the person, which what() returns. The constructor is private, so these named factories are the
 * only way to create an error. Several factories share one Kind and differ only in their message.
 */
#include "engine/capture/CaptureError.h"

#include <utility>

namespace orvel {

// Both strings are moved in, so a factory's temporaries are not copied again. Every factory except
// otherCopyRunning passes an empty path, which is what path() then returns.
CaptureError::CaptureError(Kind kind, std::string path, std::string description)
    : m_kind(kind), m_path(std::move(path)), m_description(std::move(description)) {}

CaptureError CaptureError::otherCopyRunning(std::string path) {
    // The message is built from `path` before `path` is moved into the error below. For example,
    // "/Apps/X.app" gives "The running copy is /Apps/X.app, which does not include Orvel…".
    std::string description = "The running copy is " + path +
                              ", which does not include Orvel. Quit it and open the build you want to check.";
    return CaptureError(Kind::otherCopyRunning, std::move(path), std::move(description));
}

CaptureError CaptureError::onlyOtherCopiesRun(const std::string& name, const std::string& folder) {
    // `name` and `folder` appear only in the message. path() stays empty, so a caller must read
    // what() to learn which folder was meant.
    return CaptureError(
        Kind::onlyOtherCopiesRun, {},
        "The copy of " + name + " in " + folder +
            " is not running, only copies in other folders are. Open it, then capture again.");
}

CaptureError CaptureError::notTrusted() {
    // Capture also raises this error when the accessibility bus cannot be reached at all.
    return CaptureError(Kind::notTrusted, {}, "Accessibility access is off for this translator");
}

CaptureError CaptureError::notRunning() {
    return CaptureError(Kind::notRunning, {}, "The app is not running");
}

CaptureError CaptureError::noAnswer() {
    return CaptureError(Kind::noAnswer, {},
                        "The app did not answer. It may not use OrvelKit, or it is an older version.");
}

CaptureError CaptureError::otherCopyAnswered() {
    return CaptureError(Kind::otherCopyAnswered, {},
                        "Another copy of the app answered in place of the one read. Quit the other copies, "
                        "then capture again.");
}

CaptureError CaptureError::noAccessibilityTree() {
    return CaptureError(
        Kind::noAccessibilityTree, {},
        "The app answered, but its windows show nothing to accessibility: it was probably "
        "opened before accessibility was turned on. Quit the app, open it again, then capture "
        "again.");
}

CaptureError CaptureError::stoppedAnswering() {
    return CaptureError(Kind::stoppedAnswering, {},
                        "The app stopped answering while its windows were read. Capture again once it "
                        "responds.");
}

CaptureError CaptureError::restarted() {
    return CaptureError(Kind::restarted, {},
                        "The app restarted during the capture. Capture again once it has opened.");
}

CaptureError CaptureError::copyQuit() {
    return CaptureError(Kind::copyQuit, {},
                        "The copy of the app being read quit while another copy runs. Capture again to read "
                        "the copy that runs.");
}

CaptureError CaptureError::busStartedAfterApp() {
    // This shares Kind::connectionLost with busEnded and connectionLost. kind() cannot tell the
    // three apart; only what() differs.
    return CaptureError(Kind::connectionLost, {},
                        "The app is not connected to accessibility: the accessibility bus it is read "
                        "through started after the app opened. Quit the app, open it again, then capture "
                        "again.");
}

CaptureError CaptureError::busEnded() {
    return CaptureError(Kind::connectionLost, {},
                        "The accessibility bus that Orvel reads through ended. Quit the app and Orvel, open "
                        "both again, then capture again.");
}

CaptureError CaptureError::connectionLost() {
    return CaptureError(Kind::connectionLost, {},
                        "The app's accessibility connection went away during the capture. Quit the app, "
                        "open it again, then capture again.");
}

CaptureError CaptureError::noWindow() {
    return CaptureError(Kind::noWindow, {},
                        "The app answered, but it shows no window to accessibility. Open one of its "
                        "windows, then capture again.");
}

// This is the last fallback for an app that listed windows in which no read element was found.
CaptureError CaptureError::emptyWindows() {
    return CaptureError(Kind::emptyWindows, {},
                        "The app answered, but its windows hold no element that accessibility can read. "
                        "Capture again once they show their contents.");
}

} // namespace orvel
