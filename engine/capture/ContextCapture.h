#pragma once
// Learns where the strings of a running target app appear: turns the companion's id markers on, reads
// the open windows and the menu bar, opens every screen the app offers and reads it, turns the markers
// off again and analyses what was read. Keeps nothing between runs.

#include <chrono>
#include <functional>
#include <map>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/apps/TranslatableApp.h"
#include "engine/capture/AXPlatform.h"
#include "engine/capture/ContextMap.h"
#include "engine/capture/LiveServices.h"

namespace orvel::ContextCapture {

// How long the app has to turn its markers on before it counts as having no companion.
inline constexpr std::chrono::milliseconds probeTimeout{5000};
// The app brings the texts on screen up to date within this time after "refresh".
inline constexpr std::chrono::milliseconds settlePause{900};
// The app opens a screen within this time after "show".
inline constexpr std::chrono::milliseconds screenPause{1300};
inline constexpr std::chrono::milliseconds helloTimeout{3000};
inline constexpr std::chrono::milliseconds probeOffTimeout{3000};
// How often the run looks whether the app's process still runs, so that it notices the app's end soon.
inline constexpr std::chrono::milliseconds processWatchInterval{500};
// An app that quits leaves the accessibility bus a moment before its process ends: a read that found it
// gone looks at the process again after this time before it blames the app's connection.
inline constexpr std::chrono::milliseconds quitGrace{300};
// An app started again comes back under a new process a moment after the old one ended: its end counts
// as a quit only once no new copy has appeared for this long.
inline constexpr std::chrono::milliseconds restartWait{2000};
// How many times in all one command asks the copy read while other copies' answers replace its own.
inline constexpr int answerAsks = 3;
inline constexpr int windowNodeLimit = 5000;
inline constexpr int menuNodeLimit = 3000;

// Why a screen was not read whole.
enum class Shortfall {
    // The app answered too slowly, or showed more than one read takes in.
    slow,
    // The app went from the accessibility bus while its process still ran.
    connectionLost,
    // The accessibility bus this process reads through ended: the app and this process are on none.
    busEnded,
    // The app, still on the bus, listed none of the windows it had listed before.
    noWindow,
    // The app's process ended.
    appQuit,
    // The app's process ended and a copy started since the capture began runs in its place.
    appRestarted,
    // The app's process ended while another copy, running since before the capture began, runs on.
    copyQuit,
    // The app's process runs but answered nothing to the read, not even the list of its windows.
    noAnswer,
};

struct PartialScreen {
    // As the map names it ("Menu bar" for the menu bar).
    std::string name;
    Shortfall cause;

    bool operator==(const PartialScreen&) const = default;
};

struct Result {
    // Where each string was seen, by string id.
    ContextMap map;
    // What was read, in reading order: the titles of the windows open at the start (markers removed),
    // then the title of each screen visited.
    std::vector<std::string> screens;
    // The strings the app reported as looked up, from the state the run ended with.
    std::vector<std::vector<std::string>> seen;
    // Per window name, readable texts that carried no marker and that no string claims.
    std::map<std::string, std::vector<std::string>> unkeyed;
    // Visited screens of which no window with any element could be read.
    std::vector<std::string> unreadable;
    // The screens that were read only in part or not at all, each once, in reading order, with why: the
    // app stopped answering, the read's time ran out, they hold more than a read's node budget, the app
    // went from the accessibility bus or the bus ended, or it quit (then also the screens left unvisited).
    std::vector<PartialScreen> partial;

    // The names of `partial`.
    std::vector<std::string> partialNames() const;
};

struct Services {
    LiveServices live;
    const AXPlatform& accessibility;
};

// Called on the capture's thread with "Turning on markers", then "Opening " and each screen's title.
using Progress = std::function<void(const std::string&)>;

// Throws CaptureError when accessibility is off or its bus cannot be reached, the app's own bundle runs no
// process (copies in other folders are never read in its place), it does not turn its markers on in time,
// or not one of its windows could be read (it quit or restarted, is not on the accessibility bus or left
// it, the bus ended, it shows no window, or stopped answering). An app that quits is noticed within about a
// second, in any wait of the run, and at once by a read that finds it gone; it counts as quit once no new
// copy has appeared within restartWait. A stop request ends the run with CancellationError in the pauses
// after "refresh" and "show", and before any further command. Once the markers were asked for, every way out
// asks the app to turn them off again, and a stopped run sends nothing else. Every command goes to the copy
// read alone, and only its states count.
Result capture(const TranslatableApp& app, bool visitScreens, const Progress& progress,
               const Services& services, std::stop_token stop);

} // namespace orvel::ContextCapture
