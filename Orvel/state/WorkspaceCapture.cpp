// Talking to the running copy of the workspace's app: capturing where its strings appear on screen, and
// switching the language it shows.

#include <algorithm>
#include <exception>
#include <utility>

#include "Orvel/state/Workspace.h"

#include "core/TextPieces.h"
#include "engine/capture/CaptureError.h"
#include <QCoreApplication>

namespace orvel {
namespace {

// What the person is told of the screens of one cause.
std::string shortfallSentence(ContextCapture::Shortfall cause, const std::string& screens) {
    switch (cause) {
    case ContextCapture::Shortfall::appQuit:
        return std::string(CaptureError::notRunning().what()) +
               ", so these screens could not be read whole: " + screens +
               ". Open the app and capture again to read them.";
    case ContextCapture::Shortfall::appRestarted:
        return "The app restarted during the capture, so these screens could not be read whole: " + screens +
               ". Capture again to read them.";
    case ContextCapture::Shortfall::copyQuit:
        return "The copy of the app being read quit while another copy runs, so these screens could not be "
               "read whole: " +
               screens + ". Capture again to read them from the copy that runs.";
    case ContextCapture::Shortfall::noAnswer:
        return "The app did not answer while these screens were read: " + screens +
               ". Capture again once it responds.";
    case ContextCapture::Shortfall::connectionLost:
        return "The app's accessibility connection went away, so these screens could not be read whole: " +
               screens + ". Quit the app, open it again, then capture again to read them.";
    case ContextCapture::Shortfall::busEnded:
        return "The accessibility bus that Orvel reads through ended, so these screens could not be read "
               "whole: " +
               screens + ". Quit the app and Orvel, open both again, then capture again to read them.";
    case ContextCapture::Shortfall::noWindow:
        return "The app showed no window for these screens: " + screens + ". Capture again to read them.";
    case ContextCapture::Shortfall::slow:
        break;
    }
    return "These screens were read only in part, because the app answered too slowly or showed more than "
           "one read takes in: " +
           screens + ". Capture again to read them whole.";
}

// What the person is told when some screens could be read only in part: every such screen, with the
// cause it had; the rest of the capture is kept.
std::optional<std::string> partialNote(const ContextCapture::Result& found) {
    if (found.partial.empty())
        return std::nullopt;
    std::vector<std::string> sentences;
    for (const ContextCapture::Shortfall cause :
         {ContextCapture::Shortfall::appQuit, ContextCapture::Shortfall::copyQuit,
          ContextCapture::Shortfall::appRestarted, ContextCapture::Shortfall::connectionLost,
          ContextCapture::Shortfall::busEnded, ContextCapture::Shortfall::noAnswer,
          ContextCapture::Shortfall::noWindow, ContextCapture::Shortfall::slow}) {
        std::vector<std::string> screens;
        for (const ContextCapture::PartialScreen& screen : found.partial)
            if (screen.cause == cause)
                screens.push_back(screen.name);
        if (!screens.empty())
            sentences.push_back(shortfallSentence(cause, text::joined(screens, ", ")));
    }
    sentences.emplace_back("What was read is kept.");
    return text::joined(sentences, " ");
}

} // namespace

void Workspace::capture() {
    if (!m_services.engine.accessibilityTrusted()) {
        setProblem(Problem::accessibility());
        return;
    }
    if (m_services.engine.runningCopies(m_app).empty()) {
        setProblem(Problem::notRunning());
        return;
    }
    setCapturing(true);
    m_capture = std::make_shared<CaptureUnderWay>();
    m_capture->holder = this;
    // The answer goes to the capture's holder, which changes when another workspace takes the app over.
    runInBackground(QCoreApplication::instance(),
                    [capture = m_capture, stop = m_capture->stop.get_token(), &engine = m_services.engine,
                     app = m_app]() -> std::function<void()> {
                        try {
                            ContextCapture::Result found = engine.capture(
                                app, true, [](const std::string&) {}, stop);
                            return [capture, found = std::move(found)]() mutable {
                                if (capture->holder)
                                    capture->holder->landCapture(std::move(found));
                            };
                        } catch (const std::exception& error) {
                            return [capture, message = std::string(error.what())] {
                                if (capture->holder)
                                    capture->holder->failCapture(message);
                            };
                        }
                    });
}

void Workspace::landCapture(ContextCapture::Result found) {
    if (!m_loaded) {
        m_captureBeforeLoad = std::move(found);
        return;
    }
    ContextMap merged = *m_context;
    merged.merge(found.map, found.partialNames());
    setContext(merged);
    try {
        merged.save(m_app);
    } catch (const std::exception&) {
        // The merged map stays in memory; the next capture tries to save it again.
    }
    // Strings the app reported as seen while it was driven through its screens join the list.
    stateDidChange();
    if (auto note = partialNote(found))
        setProblem(Problem::capturedInPart(*note));
    setCapturing(false);
}

void Workspace::failCapture(const std::string& message) {
    setProblem(Problem::captureFailed(message));
    setCapturing(false);
}

std::shared_ptr<Workspace::CaptureUnderWay> Workspace::takeCapture() {
    return m_capturing ? std::exchange(m_capture, nullptr) : nullptr;
}

void Workspace::takeOver(const Workspace& moved, std::shared_ptr<CaptureUnderWay> capture) {
    m_shownByCopy = moved.m_shownByCopy;
    m_asks = moved.m_asks;
    m_stateAtAsking = moved.m_stateAtAsking;
    // The load reads the same stored choice; taking it now keeps the pill as it was while the load runs.
    if (!m_loaded && moved.m_language)
        selectLanguage(moved.m_language);
    if (capture) {
        capture->holder = this;
        m_capture = std::move(capture);
        setCapturing(true);
    }
}

bool Workspace::updateRunning() {
    std::set<std::int32_t> running;
    for (const RunningApplication& copy : m_services.engine.runningCopies(m_app))
        running.insert(copy.processIdentifier);
    const auto before = m_shownByCopy;
    // What a copy that quit showed is shown no more; a state that names no process counts while any runs.
    auto runs = [&](std::int32_t pid) { return pid == 0 ? !running.empty() : running.contains(pid); };
    std::erase_if(m_shownByCopy, [&](const auto& copy) { return !runs(copy.first); });
    // The state file stays when its app quits: it shows again once the app runs again.
    if (m_appState && runs(m_appState->pid))
        m_shownByCopy[m_appState->pid] = m_appState->language;
    // The state file holds what the copy that wrote it last shows: the others, whose states were
    // overwritten before this workspace read them or since, are asked for theirs, each on its own, once
    // the app's companion has spoken. Copies asked together answer into the one file, and only the last
    // answer is sure to be read: once a state written since the asking is read, the copies still unknown
    // are asked again, so that each round makes one more known. No copy is asked more than stateAsks
    // times, and one that never answers is asked once.
    std::erase_if(m_asks, [&](const auto& asked) { return !running.contains(asked.first); });
    if (!m_appState)
        return m_shownByCopy != before;
    const std::pair<std::int32_t, Date> read{m_appState->pid, m_appState->updated};
    const bool answered = m_stateAtAsking && *m_stateAtAsking != read;
    std::vector<std::int32_t> ask;
    for (const std::int32_t pid : running) {
        const int asks = m_asks[pid];
        if (!m_shownByCopy.contains(pid) && (asks == 0 || (answered && asks < stateAsks)))
            ask.push_back(pid);
    }
    if (!ask.empty())
        m_stateAtAsking = read;
    for (const std::int32_t pid : ask) {
        ++m_asks[pid];
        m_services.engine.askState(m_app, pid);
    }
    return m_shownByCopy != before;
}

void Workspace::setLive(std::optional<std::string> code) {
    // The switch waits for the running copy's confirmation, which may take seconds: not on the main thread.
    runInBackground(
        this,
        [this, &engine = m_services.engine, app = m_app, code = std::move(code)]() -> std::function<void()> {
            // Whether the app confirmed does not matter: the state read next shows what it shows.
            engine.setLanguage(app, code);
            return [this] {
                // Every copy was asked to switch: what they showed before is no guide to what they show.
                m_shownByCopy.clear();
                stateDidChange();
            };
        },
        AtTheEnd::leftBehind);
}

} // namespace orvel
