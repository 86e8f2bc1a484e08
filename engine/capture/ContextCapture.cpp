#include "engine/capture/ContextCapture.h"

#include <algorithm>
#include <set>

#include "core/Cancellation.h"
#include "core/Markers.h"
#include "engine/capture/AXReader.h"
#include "engine/capture/AppLink.h"
#include "engine/capture/CaptureError.h"
#include "engine/capture/ContextAnalyzer.h"

namespace orvel::ContextCapture {
namespace {

using OrvelProtocol::Command;
namespace fs = std::filesystem;

// The process whose windows are read: one started from the very bundle the capture is for. A copy in
// another folder is another build, with strings and screens of its own, so it is never read in its place.
pid_t runningProcess(const AppLink& link, const Services& services) {
    if (const std::vector<RunningApplication> own = link.bundleProcesses(); !own.empty())
        return own.front().processIdentifier;
    const std::vector<RunningApplication> copies = link.runningCopies();
    if (copies.empty())
        throw CaptureError::notRunning();
    const fs::path& other = copies.front().bundleURL;
    if (!TranslatableApp::open(other, services.live.platform))
        throw CaptureError::otherCopyRunning(other.string());
    throw CaptureError::onlyOtherCopiesRun(link.app.name, link.app.bundleURL.parent_path().string());
}

// Whether the process read still runs, looked at no more often than processWatchInterval unless asked
// to look now.
class ProcessWatch {
  public:
    // Only processes of the bundle read count: one started from a copy in another folder is no restart.
    // Those that run when the watch begins run beside the one read: another counts as the app started
    // again only when it was not among them.
    ProcessWatch(const AppLink& link, pid_t pid) : m_link(link), m_pid(pid) {
        for (const RunningApplication& copy : link.bundleProcesses())
            m_atStart.insert(copy.processIdentifier);
    }

    bool ended() {
        const Date now = m_link.services.clock.now();
        if (!m_end && (!m_lastLook || now >= *m_lastLook + processWatchInterval))
            look();
        return m_goneAt.has_value();
    }

    // A look now: the last one may be older than the app's end.
    bool endedNow() {
        if (!m_end)
            look();
        return m_goneAt.has_value();
    }

    // How the process ended, once it has. A copy started again after the old one's end takes a moment to
    // appear, so the end counts as a quit only once none has appeared within restartWait of it.
    Shortfall end() {
        while (m_goneAt && !m_end) {
            m_link.services.clock.pause(AppLink::pollInterval);
            look();
        }
        return m_end.value_or(Shortfall::appQuit);
    }

    CaptureError error() {
        switch (end()) {
        case Shortfall::appRestarted:
            return CaptureError::restarted();
        case Shortfall::copyQuit:
            return CaptureError::copyQuit();
        default:
            return CaptureError::notRunning();
        }
    }

    AppLink::Abandon abandon() {
        return [this] { return ended(); };
    }

  private:
    void look() {
        const Date now = m_link.services.clock.now();
        m_lastLook = now;
        const std::vector<RunningApplication> copies = m_link.bundleProcesses();
        auto runs = [&](const auto& holds) { return std::any_of(copies.begin(), copies.end(), holds); };
        if (!m_goneAt) {
            if (runs([&](const RunningApplication& copy) { return copy.processIdentifier == m_pid; }))
                return;
            m_goneAt = now;
        }
        if (runs([&](const RunningApplication& copy) { return !m_atStart.contains(copy.processIdentifier); }))
            m_end = Shortfall::appRestarted;
        else if (now >= *m_goneAt + restartWait)
            m_end = copies.empty() ? Shortfall::appQuit : Shortfall::copyQuit;
    }

    const AppLink& m_link;
    pid_t m_pid;
    std::set<pid_t> m_atStart;
    std::optional<Date> m_lastLook;
    std::optional<Date> m_goneAt;
    std::optional<Shortfall> m_end;
};

// The entries of a command meant for the copy read alone: a copy that follows "pid" leaves it to that one.
AppLink::Entries forCopy(pid_t pid, AppLink::Entries entries) {
    entries["pid"] = pid;
    return entries;
}

// Asks the copy read and waits for its answer. Every copy answers into the one state file, so only a
// state that names the copy read (or no process at all) is its answer. A copy that follows the command's
// "pid" leaves it alone when it is meant for another; one that does not may replace the answer before it
// is read, and each look that finds another copy's answer asks the copy read again, at most answerAsks
// times in all.
std::optional<AppState> askCopy(const AppLink& link, pid_t pid, Command command, AppLink::Entries entries,
                                std::chrono::milliseconds timeout, const AppLink::Acceptance& accept,
                                ProcessWatch& watch, bool* othersAnswered = nullptr) {
    entries = forCopy(pid, std::move(entries));
    const Date sentAt = link.services.clock.now();
    link.send(command, entries);
    int asks = 1;
    auto ours = [&](const AppState& state) {
        if (state.pid == 0 || state.pid == pid)
            return accept(state);
        if (othersAnswered)
            *othersAnswered = true;
        if (asks < answerAsks) {
            ++asks;
            link.send(command, entries);
        }
        return false;
    };
    return link.awaitState(sentAt, timeout, ours, watch.abandon());
}

// Thrown inside the run once the app's process has ended: what was read until then is kept.
struct AppQuit {};

// A pause of the run that ends as soon as the app is seen to have quit.
void pauseWhileRunning(std::chrono::milliseconds duration, const Services& services, ProcessWatch& watch,
                       const std::stop_token& stop) {
    while (duration.count() > 0) {
        const std::chrono::milliseconds piece = std::min(duration, processWatchInterval);
        services.live.clock.pauseUnlessStopped(piece, stop);
        duration -= piece;
        if (watch.ended())
            throw AppQuit{};
    }
}

// A caller that wants no progress may pass an empty handler.
void report(const Progress& progress, const std::string& text) {
    if (progress)
        progress(text);
}

struct Reading {
    AXReader::WindowList windows;
    std::vector<std::string> screens;
    std::vector<std::string> unreadable;
    // Indices into `windows` of those read only in part, with why.
    std::vector<std::pair<std::size_t, Shortfall>> partialWindows;
    // Screens of which a cut read found no window at all, and screens left unvisited, with why.
    std::vector<PartialScreen> partialScreens;
    std::optional<Shortfall> menuBarShortfall;
    // Whether any read found the app on the accessibility bus, and any listed a window.
    bool foundOnBus = false;
    // How the accessibility bus stood when a read did not find the app on it.
    AXBus bus = AXBus::reached;
    bool hadWindows = false;
    // Why reads came back short, for a run that read nothing at all.
    bool anySlow = false;
    bool anyLost = false;
    // How many of the app's screens were visited.
    std::size_t visited = 0;
};

// Whether the app was missed because the bus this process reads through is gone. One that cannot be reached
// at all, while the app was found on it before, ended as well; one that never was is told apart by the
// caller.
bool busEnded(AXBus bus) {
    return bus == AXBus::unreachable || bus == AXBus::leftOnEndedBus;
}

// Why a read came back short, judged as soon as it did; nothing when it is whole. A read that finds the app
// gone from the bus, or without the windows it listed before, is short too.
std::optional<Shortfall> shortfall(const AXReader::ReadOutcome& outcome, bool listedNoWindow,
                                   const Services& services, ProcessWatch& watch, Reading& reading) {
    // A read the app answered nothing to, not even the list of its windows, says nothing of what it shows.
    const bool silent = listedNoWindow && outcome.cutFrom == 0 && !outcome.appMissing && !outcome.appGone;
    const bool windowsGone = listedNoWindow && reading.hadWindows && !silent;
    if (!outcome.appMissing)
        reading.foundOnBus = true;
    if (outcome.bus != AXBus::reached)
        reading.bus = outcome.bus;
    if (!outcome.cutFrom && !windowsGone)
        return std::nullopt;
    // A process killed under load may still be listed a moment after its reads stopped being answered,
    // and an app that quits leaves the accessibility bus a moment before its process ends: a read cut
    // while the process seems to run looks at it again after quitGrace before blaming anything else.
    if (!watch.endedNow())
        services.live.clock.pause(quitGrace);
    std::optional<Shortfall> out;
    if (watch.endedNow())
        out = watch.end();
    else if (outcome.appMissing || outcome.appGone)
        out = busEnded(outcome.bus) ? Shortfall::busEnded : Shortfall::connectionLost;
    else if (windowsGone)
        out = Shortfall::noWindow;
    else
        out = silent ? Shortfall::noAnswer : Shortfall::slow;
    reading.anySlow = reading.anySlow || out == Shortfall::slow || out == Shortfall::noAnswer;
    reading.anyLost = reading.anyLost || out == Shortfall::connectionLost;
    return out;
}

// Notes which of the `count` windows of a read, to be appended from `first` on, the read cut short, and why.
void noteCut(const AXReader::ReadOutcome& outcome, std::size_t first, std::size_t count,
             const std::string& screenIfNone, Shortfall cause, Reading& reading) {
    const std::size_t from = outcome.cutFrom.value_or(0);
    if (from >= count) {
        reading.partialScreens.push_back({screenIfNone, cause});
        return;
    }
    for (std::size_t i = from; i < count; ++i)
        reading.partialWindows.emplace_back(first + i, cause);
}

// Reads the app's windows, which the caller appends to the reading, and notes what came back short.
AXReader::WindowList readWindows(pid_t pid, const std::string& screenIfNone, const Services& services,
                                 ProcessWatch& watch, const std::stop_token& stop, Reading& reading) {
    AXReader::ReadOutcome outcome;
    AXReader::WindowList windows =
        AXReader::windows(services.accessibility, pid, windowNodeLimit, stop, &outcome);
    const std::optional<Shortfall> cause = shortfall(outcome, windows.empty(), services, watch, reading);
    reading.hadWindows = reading.hadWindows || !windows.empty();
    if (cause)
        noteCut(outcome, reading.windows.size(), windows.size(), screenIfNone, *cause, reading);
    return windows;
}

// The names the map gives the screens read only in part, each once, in reading order.
std::vector<PartialScreen> partialScreens(const Reading& reading, const ContextAnalyzer::Tables& tables,
                                          const std::string& appName) {
    std::vector<PartialScreen> out;
    auto add = [&](std::string name, Shortfall cause) {
        if (name.empty())
            name = appName;
        if (std::none_of(out.begin(), out.end(),
                         [&](const PartialScreen& seen) { return seen.name == name; }))
            out.push_back({std::move(name), cause});
    };
    for (const auto& [i, cause] : reading.partialWindows)
        add(ContextAnalyzer::displayText(reading.windows[i].first, tables), cause);
    for (const PartialScreen& screen : reading.partialScreens)
        add(screen.name, screen.cause);
    if (reading.menuBarShortfall)
        add("Menu bar", *reading.menuBarShortfall);
    return out;
}

bool hasAnyElement(const AXReader::WindowList& windows) {
    for (const auto& [title, tree] : windows)
        if (!tree.children.empty())
            return true;
    return false;
}

void visitScreen(const AppState::Screen& screen, const AppLink& link, pid_t pid, const Services& services,
                 const Progress& progress, ProcessWatch& watch, const std::stop_token& stop,
                 Reading& reading) {
    report(progress, "Opening " + screen.title);
    // A run stopped during the last read (a hung app holds it up to its time-out) opens nothing more.
    throwIfCancelled(stop);
    link.send(Command::show, forCopy(pid, {{"screen", screen.id}}));
    pauseWhileRunning(screenPause, services, watch, stop);
    AXReader::WindowList windows = readWindows(pid, screen.title, services, watch, stop, reading);
    reading.screens.push_back(screen.title);
    if (!hasAnyElement(windows))
        reading.unreadable.push_back(screen.title);
    // The screen's first window is the screen itself; any others keep their own titles.
    for (std::size_t i = 0; i < windows.size(); ++i) {
        std::string name = i == 0 ? screen.title : std::move(windows[i].first);
        reading.windows.emplace_back(std::move(name), std::move(windows[i].second));
    }
    ++reading.visited;
}

// Why nothing could be read of an app that answered the probe.
CaptureError unreadableApp(ProcessWatch& watch, const Reading& reading) {
    if (watch.endedNow())
        return watch.error();
    // A bus that ended takes the app's connection and this process's with it, whenever it ended.
    if (reading.bus == AXBus::leftOnEndedBus || (reading.foundOnBus && busEnded(reading.bus)))
        return CaptureError::busEnded();
    if (!reading.foundOnBus) {
        switch (reading.bus) {
        case AXBus::unreachable:
            // Without a bus to ask, this translator reads no app at all.
            return CaptureError::notTrusted();
        case AXBus::startedAfterApp:
            return CaptureError::busStartedAfterApp();
        case AXBus::leftOnEndedBus:
        case AXBus::reached:
            break;
        }
        return CaptureError::noAccessibilityTree();
    }
    if (reading.anySlow)
        return CaptureError::stoppedAnswering();
    if (reading.anyLost)
        return CaptureError::connectionLost();
    if (!reading.hadWindows)
        return CaptureError::noWindow();
    return CaptureError::emptyWindows();
}

} // namespace

std::vector<std::string> Result::partialNames() const {
    std::vector<std::string> out;
    for (const PartialScreen& screen : partial)
        out.push_back(screen.name);
    return out;
}

Result capture(const TranslatableApp& app, bool visitScreens, const Progress& progress,
               const Services& services, std::stop_token stop) {
    if (!AXReader::isTrusted(services.accessibility))
        throw CaptureError::notTrusted();
    const AppLink link{app, services.live};
    const pid_t pid = runningProcess(link, services);

    ProcessWatch watch(link, pid);

    report(progress, "Turning on markers");
    bool othersAnswered = false;
    auto probeAnswer = askCopy(
        link, pid, Command::probe, {{"on", true}}, probeTimeout,
        [](const AppState& state) { return state.probe; }, watch, &othersAnswered);
    Reading reading;
    std::optional<AXNode> menuBar;
    bool quit = false;
    try {
        if (!probeAnswer && watch.endedNow())
            throw watch.error();
        if (!probeAnswer)
            throw othersAnswered ? CaptureError::otherCopyAnswered() : CaptureError::noAnswer();
        link.send(Command::refresh, forCopy(pid, {}));
        pauseWhileRunning(settlePause, services, watch, stop);

        AXReader::ReadOutcome menuOutcome;
        menuBar = AXReader::menuBar(services.accessibility, pid, menuNodeLimit, stop, &menuOutcome);
        reading.menuBarShortfall = shortfall(menuOutcome, false, services, watch, reading);
        if (watch.ended())
            throw AppQuit{};
        for (auto& [title, tree] : readWindows(pid, {}, services, watch, stop, reading)) {
            reading.screens.push_back(Markers::clean(title));
            reading.windows.emplace_back(std::move(title), std::move(tree));
        }
        if (watch.ended())
            throw AppQuit{};
        if (visitScreens)
            for (const AppState::Screen& screen : probeAnswer->screens) {
                visitScreen(screen, link, pid, services, progress, watch, stop, reading);
                if (watch.ended())
                    throw AppQuit{};
            }
        // Nothing more is asked of the app once the run was stopped, however late.
        throwIfCancelled(stop);
    } catch (const AppQuit&) {
        quit = true;
        if (visitScreens)
            for (std::size_t i = reading.visited; i < probeAnswer->screens.size(); ++i)
                reading.partialScreens.push_back({probeAnswer->screens[i].title, watch.end()});
    } catch (...) {
        // A slow app may still turn its markers on, and a stopped run must not leave them showing: the
        // app hears "off" whichever way the run ends, answered or not.
        link.send(Command::probe, forCopy(pid, {{"on", false}}));
        throw;
    }

    std::optional<AppState> finalState;
    if (quit) {
        // Nobody is left to answer, but copies that do not follow "pid" turned their markers on as well.
        link.send(Command::probe, forCopy(pid, {{"on", false}}));
    } else {
        finalState = askCopy(
            link, pid, Command::hello, {}, helloTimeout, [](const AppState&) { return true; }, watch);
        // Whether the app confirms is of no consequence: the capture is complete either way.
        askCopy(
            link, pid, Command::probe, {{"on", false}}, probeOffTimeout,
            [](const AppState& state) { return !state.probe; }, watch);
    }
    if (!finalState)
        finalState = *probeAnswer;
    // An app that answers the protocol but whose interface cannot be read taught us nothing; an empty map
    // is no success.
    if (!hasAnyElement(reading.windows))
        throw unreadableApp(watch, reading);

    const std::vector<SourceString> strings = app.loadStrings(finalState->seen);
    const ContextAnalyzer::EnglishTexts english = ContextAnalyzer::englishTexts(strings);
    std::optional<TranslationProject> project;
    // Only looked up in: what the capture reads is never saved back.
    if (finalState->language)
        project = TranslationProject::load(app, *finalState->language, TranslationProject::Kept::all,
                                           TranslationProject::Use::lookedAt);
    const ContextAnalyzer::TextIndex index =
        ContextAnalyzer::textIndex(strings, project ? &*project : nullptr);
    const ContextAnalyzer::Tables tables{.markers = finalState->markers, .english = english, .index = index};

    Result result;
    result.map.occurrences =
        ContextAnalyzer::analyze(reading.windows, menuBar, app.name, tables, services.live.clock.now());
    result.screens = std::move(reading.screens);
    result.seen = finalState->seen;
    result.unkeyed = ContextAnalyzer::unkeyedTexts(reading.windows, index, app.name);
    result.unreadable = std::move(reading.unreadable);
    result.partial = partialScreens(reading, tables, app.name);
    return result;
}

} // namespace orvel::ContextCapture
