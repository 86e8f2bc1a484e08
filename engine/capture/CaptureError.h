#pragma once
// Why a context capture could not run; what() is the text shown to the person.

#include <exception>
#include <string>

namespace orvel {

class CaptureError : public std::exception {
  public:
    enum class Kind {
        otherCopyRunning,
        onlyOtherCopiesRun,
        notTrusted,
        notRunning,
        noAnswer,
        otherCopyAnswered,
        noAccessibilityTree,
        stoppedAnswering,
        restarted,
        copyQuit,
        connectionLost,
        noWindow,
        emptyWindows
    };

    // The running copy of the app comes from `path`, a bundle that cannot be opened as a translatable app.
    static CaptureError otherCopyRunning(std::string path);
    // The copy of the app `name` in `folder` does not run; copies of it in other folders do.
    static CaptureError onlyOtherCopiesRun(const std::string& name, const std::string& folder);
    static CaptureError notTrusted();
    static CaptureError notRunning();
    // The app did not turn its markers on in time: it has no companion, or an older one.
    static CaptureError noAnswer();
    // Only other copies' answers to the markers' command could be read: each replaced the answer of the copy
    // read.
    static CaptureError otherCopyAnswered();
    // The app answered the probe, but it is not on the accessibility bus: it was started before
    // accessibility was turned on.
    static CaptureError noAccessibilityTree();
    // The app answered the probe, then its windows' read timed out before anything was read.
    static CaptureError stoppedAnswering();
    // The process read ended during the capture and another copy of the app runs in its place.
    static CaptureError restarted();
    // The process read ended during the capture while another copy of the app, running since before, runs
    // on.
    static CaptureError copyQuit();
    // The app went from the accessibility bus while its process still ran, before anything was read.
    static CaptureError connectionLost();
    // The app is on no accessibility bus: the one that answers started after the app did.
    static CaptureError busStartedAfterApp();
    // The accessibility bus this process reads through has ended; the app that was on it is on none either.
    static CaptureError busEnded();
    // The app is on the accessibility bus but lists no window there.
    static CaptureError noWindow();
    // The app lists windows on the accessibility bus, but none of them holds an element.
    static CaptureError emptyWindows();

    Kind kind() const { return m_kind; }
    // The running copy's bundle path of otherCopyRunning; empty otherwise.
    const std::string& path() const { return m_path; }

    const char* what() const noexcept override { return m_description.c_str(); }

  private:
    CaptureError(Kind kind, std::string path, std::string description);

    Kind m_kind;
    std::string m_path;
    std::string m_description;
};

} // namespace orvel
