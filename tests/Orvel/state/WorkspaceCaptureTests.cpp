// Capture and live language of a workspace: the two preconditions, a failed capture that leaves the
// stored map alone, the merge of a capture into "context.json", and the language switch of the app.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "core/FileIO.h"
#include "engine/capture/AppLink.h"
#include "engine/capture/CaptureError.h"
#include "tests/Orvel/state/WorkspaceRunFixture.h"

namespace orvel::testing {
namespace {

// Drives a workspace's capture and its live-language switch through tables of cases against the
// fixture's fake engine and platform. For each capture case, the test saves the stored context map
// and sets whether the engine is trusted and whether the app runs. It also sets what the capture
// throws or returns and which screens it read only in part. It then calls capture() and waits
// until capturing() is false. The checks compare the workspace's problem, the number of engine
// captures, the capturingChanged notices and the context in memory and on disk. A second test ends
// a hanging capture by quitting or by destroying the workspace, and a third switches the live
// language and reads the app's settings.
Occurrence seenOn(std::string screen, std::string role) {
    Occurrence occurrence;
    occurrence.screen = std::move(screen);
    occurrence.role = std::move(role);
    return occurrence;
}

TEST_F(WorkspaceRunTest, CaptureMergesWhatItSawOrShowsWhyNot) {
    const TranslatableApp app = appWith({"a", "b"});
    ContextMap stored;
    stored.occurrences[id("a")] = {seenOn("Main Window", "button"), seenOn("Settings", "label")};
    stored.occurrences[id("b")] = {seenOn("Settings", "checkbox")};
    ContextMap captured;
    captured.occurrences[id("a")] = {seenOn("Settings", "menu item")};
    ContextMap merged;
    // Merging replaces what the map knew of each screen the capture visited. "a" keeps its "Main
    // Window" button, a screen the capture never reached, while its "Settings" label gives way to
    // the captured menu item.
    merged.occurrences[id("a")] = {seenOn("Main Window", "button"), seenOn("Settings", "menu item")};
    // "b" was seen only on a screen the capture visited, where it no longer is.

    struct Case {
        const char* name;
        bool trusted;
        bool running;
        std::exception_ptr error;
        std::optional<Workspace::Problem> expectedProblem;
        bool captures;
        ContextMap expectedContext;
        // Screens the capture read only in part, with why.
        std::vector<ContextCapture::PartialScreen> partial = {};
        // The capture ends before the workspace has read its files.
        bool beforeLoad = false;
    };
    using ContextCapture::Shortfall;
    // One error serves both as what the engine throws and, through what(), as the text of the
    // expected problem, so the two cannot drift apart.
    const CaptureError noAnswer = CaptureError::noAnswer();
    // What was known of a screen read only in part stays beside what was read of it.
    ContextMap mergedInPart;
    mergedInPart.occurrences[id("a")] = {seenOn("Main Window", "button"), seenOn("Settings", "label"),
                                         seenOn("Settings", "menu item")};
    // With "Settings" read only in part, "a" keeps its "Settings" label beside the captured menu
    // item, and "b" keeps its checkbox instead of being dropped as in merged.
    mergedInPart.occurrences[id("b")] = {seenOn("Settings", "checkbox")};
    // The first two cases fail a precondition, so nothing is captured and the stored map stands.
    // In the last case, the expected text groups screens by cause in a fixed order (restarted,
    // connection lost, bus ended, slow) whatever the order of the partial list. Within a cause,
    // screens keep their list order, as Settings before About.
    const std::vector<Case> cases{
        {"no accessibility access", false, true, nullptr, Workspace::Problem::accessibility(), false, stored},
        {"the app not running", true, false, nullptr, Workspace::Problem::notRunning(), false, stored},
        {"the capture fails", true, true, std::make_exception_ptr(noAnswer),
         Workspace::Problem::captureFailed(noAnswer.what()), true, stored},
        {"the capture succeeds", true, true, nullptr, std::nullopt, true, merged},
        {"the capture ends before the stored map is read", true, true, nullptr, std::nullopt, true, merged, {},
         true},
        {"the capture read some screens only in part",
         true,
         true,
         nullptr,
         Workspace::Problem::capturedInPart(
             "These screens were read only in part, because the app answered too slowly "
             "or showed more than one read takes in: Settings, Menu bar. Capture again to read them "
             "whole. What was read is kept."),
         true,
         mergedInPart,
         {{"Settings", Shortfall::slow}, {"Menu bar", Shortfall::slow}}},
        {"the app quit during the capture",
         true,
         true,
         nullptr,
         Workspace::Problem::capturedInPart("The app is not running, so these screens could not be read "
                                            "whole: Settings. Open the app and capture again to read them. "
                                            "What was read is kept."),
         true,
         mergedInPart,
         {{"Settings", Shortfall::appQuit}}},
        {"each screen not read whole, with its own cause",
         true,
         true,
         nullptr,
         Workspace::Problem::capturedInPart(
             "The app restarted during the capture, so these screens could not be read whole: Settings, "
             "About. Capture again to read them. The app's accessibility connection went away, so these "
             "screens could not be read whole: Menu bar. Quit the app, open it again, then capture again "
             "to read them. The accessibility bus that Orvel reads through ended, so these screens could not "
             "be read whole: Inspector. Quit the app and Orvel, open both again, then capture again to read "
             "them. These screens were read only in part, because the app answered too slowly or "
             "showed more than one read takes in: Main Window. Capture again to read them whole. What was "
             "read is kept."),
         true,
         mergedInPart,
         {{"Main Window", Shortfall::slow},
          {"Menu bar", Shortfall::connectionLost},
          {"Inspector", Shortfall::busEnded},
          {"Settings", Shortfall::appRestarted},
          {"About", Shortfall::appRestarted}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored map is written afresh each round, since an earlier case may have merged a
        // capture into the file.
        stored.save(app);
        // The bytes are kept so that cases with nothing to merge can show the file was not even
        // rewritten.
        const std::string storedBytes = FileIO::read(ContextMap::fileURL(app));
        engine.trusted = c.trusted;
        platform.running = c.running ? std::vector{app.bundleURL} : std::vector<std::filesystem::path>{};
        engine.captureError = c.error;
        engine.captureResult.map = captured;
        engine.captureResult.partial = c.partial;
        // Only the case that ends before the load holds the workspace's file work; the others let
        // each load and write finish at once.
        HeldFileWork fileWork{.held = {}, .holding = c.beforeLoad};
        auto workspace = openGerman(app, {}, &fileWork);
        int capturingChanges = 0;
        QObject::connect(workspace.get(), &Workspace::capturingChanged, [&] { ++capturingChanges; });
        // The engine is shared by every case, so its counts are compared against these starting
        // values.
        const int captures = engine.captures;
        const int stateReads = engine.stateReads;

        workspace->capture();
        // The capture's background work finishes and its answer is delivered first; only then are
        // the held file reads released. The merge must still take in the stored map read
        // afterwards, as the expected merged map shows.
        if (c.beforeLoad) {
            ASSERT_TRUE(settleBackgroundWork());
            processPendingEvents();
            fileWork.holding = false;
            while (!fileWork.held.empty())
                fileWork.releaseOne();
        }
        ASSERT_TRUE(processUntil([&] { return !workspace->capturing(); }));
        processPendingEvents();

        EXPECT_EQ(workspace->problem(), c.expectedProblem);
        EXPECT_EQ(engine.captures - captures, c.captures ? 1 : 0);
        // A capture that runs turns capturing on and then off, which makes two notices; a failed
        // precondition emits none.
        EXPECT_EQ(capturingChanges, c.captures ? 2 : 0);
        EXPECT_EQ(workspace->context(), c.expectedContext);
        EXPECT_EQ(ContextMap::load(app), c.expectedContext);
        if (c.captures && !c.error) {
            EXPECT_TRUE(engine.visitedScreens);
            // The state is read again for the strings the app saw on the way.
            EXPECT_GT(engine.stateReads, stateReads);
        } else {
            EXPECT_EQ(FileIO::read(ContextMap::fileURL(app)), storedBytes);
        }
    }
}

// The capture of an app that stopped answering is stopped by the end of the workspace, so that it tells
// the app to turn its markers off while the program still runs.
TEST_F(WorkspaceRunTest, TheEndOfTheWorkspaceStopsItsCapture) {
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<Workspace>&)> end;
    };
    const std::vector<Case> cases{
        {"the application quits", [](std::unique_ptr<Workspace>& w) { w->quit(); }},
        {"the workspace ends", [](std::unique_ptr<Workspace>& w) { w.reset(); }},
    };
    const TranslatableApp app = appWith({"a"});
    platform.running = {app.bundleURL};
    // The engine's capture never returns on its own, so only the end of the workspace can stop it.
    engine.captureHangs = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = openGerman(app);
        const int captures = engine.captures;
        engine.captureStopped = false;
        workspace->capture();
        // Ending the workspace before the engine has the capture would test nothing, so the wait
        // is for the engine's count to rise.
        ASSERT_TRUE(processUntil([&] { return engine.captures > captures; }));

        c.end(workspace);
        // The stop is waited for as background work, and twenty seconds bounds the wait.
        EXPECT_TRUE(waitForBackgroundWork(std::chrono::seconds(20)));
        EXPECT_TRUE(engine.captureStopped);
        // After reset the pointer is null; after quit the workspace remains and must show no
        // problem from the stopped capture.
        if (workspace) {
            processPendingEvents();
            EXPECT_FALSE(workspace->problem());
        }
    }
}

TEST_F(WorkspaceRunTest, TheLiveLanguageIsSwitchedAndTheStateReadAgain) {
    const TranslatableApp app = appWith({"a"});
    auto workspace = openGerman(app);
    struct Case {
        const char* name;
        std::optional<std::string> code;
    };
    const std::vector<Case> cases{{"on", "de"}, {"off", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppState state;
        // The state already names the code about to be set, so the wait below ends once the
        // workspace reads the state again after the switch.
        state.language = c.code;
        state.updated = clock.now();
        publishState(app, state);
        const std::size_t switches = engine.languageSwitches.get().size();

        workspace->setLive(c.code);
        ASSERT_TRUE(
            processUntil([&] { return workspace->appState() && workspace->appState()->language == c.code; }));

        // Exactly one switch is sent per setLive call, for "de" and for no language alike.
        ASSERT_EQ(engine.languageSwitches.get().size(), switches + 1);
        EXPECT_EQ(engine.languageSwitches.get().back(), c.code);
        // No copy runs: the choice waits in the app's settings for its next launch, or is removed.
        const auto appDefaults = DefaultsStore::open(app.bundleIdentifier, scratch.path() / "settings" /
                                                                               AppLink::appDefaultsFolder);
        ASSERT_TRUE(appDefaults);
        EXPECT_EQ(appDefaults->string(std::string(OrvelProtocol::languageKey)), c.code);
    }
}

} // namespace
} // namespace orvel::testing
