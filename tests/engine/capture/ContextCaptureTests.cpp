/*
 * Drives ContextCapture::capture end to end against fakes: an app bundle built in a scratch folder
 * with a three-key catalog, a platform listing running bundles with consecutive process ids, an
 * in-memory notification bus where FakeCompanion answers commands, a fake clock and a fake
 * accessibility platform. Scenario assembles one such world per test row. A run sends probe on,
 * refresh, one show per listed screen, hello and probe off, reading windows and the menu bar
 * between them. The tests check which copy is read, the errors and their messages, which screens
 * end partial and why, how quits, restarts and stops end a run, and whose state supplies markers
 * and language.
 */
#include <gtest/gtest.h>

#include "core/Cancellation.h"
#include "core/Markers.h"
#include "core/OrvelPaths.h"
#include "core/StringsFiles.h"
#include "engine/apps/TranslationProject.h"
#include "engine/capture/CaptureError.h"
#include "engine/capture/ContextCapture.h"
#include "engine/capture/InMemoryNotificationBus.h"
#include "tests/engine/apps/BundleBuilder.h"
#include "tests/engine/apps/FakeAppPlatform.h"
#include "tests/engine/capture/FakeAccessibility.h"
#include "tests/engine/capture/LiveFakes.h"
#include "tests/support/ScratchFolder.h"

namespace orvel {

namespace ContextCapture {
// gtest prints a PartialScreen through this in failure messages, as its name and its numeric
// cause.
void PrintTo(const PartialScreen& screen, std::ostream* out) {
    *out << screen.name << " (" << static_cast<int>(screen.cause) << ")";
}
} // namespace ContextCapture

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Frame = std::vector<double>;
using Texts = std::vector<std::string>;

// The fake clock's start time; tests measure elapsed fake time and stale states against it.
const Date start{std::chrono::seconds(1'700'000'000)};
// The process id of the default running copy and of its accessibility entry; firstPid + 1 stands
// for a restarted or a second copy.
constexpr pid_t firstPid = 500;
// A catalog with three keys, so texts reading Open, Save or Print can be matched to keys while
// others, such as Unclaimed words, cannot.
const char* const catalog = R"({"sourceLanguage": "en", "strings": {"Open": {}, "Save": {}, "Print": {}}})";

// String id of a key in the Main table, the form the occurrence map is looked up by.
std::string id(const std::string& key) {
    return SourceString::id("Main", key);
}

AXNode window(std::string title, std::vector<AXNode> children) {
    return AXNode{.role = "AXWindow", .title = std::move(title), .children = std::move(children)};
}

// A static text showing its string as AXValue, with a finite frame by default.
AXNode text(std::string shown, Frame frame = {0, 0, 80, 20}) {
    return AXNode{.role = "AXStaticText", .value = std::move(shown), .frame = std::move(frame)};
}

// A running app with the companion, its windows and its answers; every test row gets its own.
class Scenario {
  public:
    // The home override keeps the capture's own files inside the scratch folder. The app is opened
    // before the companion is built, as AppLink takes it. The accessibility entry for firstPid is
    // created so the app starts on the bus, with a main window holding one catalog text and one
    // unknown text.
    Scenario() {
        OrvelPaths::setHomeOverride(m_scratch.path() / "home");
        const fs::path bundle =
            testing::makeBundle(m_scratch, "Apps/Notes.app",
                                {{"CFBundleIdentifier", "com.example.Notes"}, {"CFBundleName", "Notes"}},
                                {{"Main.xcstrings", catalog}});
        m_app = *TranslatableApp::open(bundle, m_platform);
        m_platform.running.push_back(bundle);
        m_companion.emplace(m_bus, m_clock, AppLink{m_app, m_services});
        m_companion->answer = [this](const Notification& command) { return answer(command); };
        m_accessibility.applications[firstPid];
        showWindows(firstPid, {window("Main", {text("Open"), text("Unclaimed words")})});
    }
    // Clears the override so later scenarios and tests use the real home again.
    ~Scenario() { OrvelPaths::setHomeOverride(std::nullopt); }
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // The app's windows from now on, when it is on the accessibility bus.
    void showWindows(pid_t pid, const std::vector<AXNode>& windows) {
        // Does nothing for a pid with no accessibility entry, so once a test takes the app off the
        // bus, later show commands cannot bring it back; otherwise the trees are built as fake
        // elements and replace AXWindows.
        auto application = m_accessibility.applications.find(pid);
        if (application == m_accessibility.applications.end())
            return;
        std::vector<FakeAXElement*> elements;
        for (const AXNode& tree : windows)
            elements.push_back(&m_accessibility.build(tree));
        FakeAXPlatform::setChildren(application->second, elements, "AXWindows");
    }

    // A companion that turns markers on and off, opens screens and says hello, each with its own state.
    std::optional<AppState> answer(const Notification& command) {
        // Probe on answers with probeAnswer marked on, or stays silent once probeAnswer is reset.
        // Show and refresh get no answer, and hello is answered only when helloAnswer is set.
        const std::string name = command.userInfo.value("command", "");
        if (name == "probe" && command.userInfo.value("on", false) && probeAnswer) {
            m_state = *probeAnswer;
            m_state.probe = true;
            return m_state;
        }
        // Probe off returns the state kept since probe on, its markers intact, with probe set to
        // false.
        if (name == "probe" && !command.userInfo.value("on", true)) {
            m_state.probe = false;
            return m_state;
        }
        if (name == "show") {
            auto screen = screenWindows.find(command.userInfo.value("screen", ""));
            // A screen with no screenWindows entry leaves the app with no window at all.
            showWindows(firstPid, screen == screenWindows.end() ? std::vector<AXNode>{} : screen->second);
        }
        if (name == "hello" && helloAnswer)
            return *helloAnswer;
        return std::nullopt;
    }

    ContextCapture::Result capture(bool visitScreens = true, std::stop_token stop = {}) {
        // Collects every progress text in order; visitScreens and the stop token pass through to
        // the capture.
        return ContextCapture::capture(
            m_app, visitScreens, [this](const std::string& text) { progress.push_back(text); },
            ContextCapture::Services{.live = m_services, .accessibility = m_accessibility}, stop);
    }

    // "screen · role" of each occurrence of the id.
    static Texts places(const ContextCapture::Result& result, const std::string& stringID) {
        Texts out;
        auto found = result.map.occurrences.find(stringID);
        if (found != result.map.occurrences.end())
            for (const Occurrence& occurrence : found->second)
                out.push_back(occurrence.screen + " · " + occurrence.role);
        return out;
    }

    // A second copy that answers after the copy read, with markers of its own; whether it leaves commands
    // meant for another copy alone, and whether it answers each kind of command only once.
    void runOtherCopy(bool followsPid, bool answersOnce) {
        m_platform.running.push_back(m_app.bundleURL);
        m_companion->processIdentifier = firstPid;
        m_other.emplace(m_bus, m_clock, AppLink{m_app, m_services});
        if (followsPid)
            m_other->processIdentifier = firstPid + 1;
        m_other->answer = [this, answersOnce](const Notification& command) -> std::optional<AppState> {
            if (answersOnce && !m_otherAnswered.insert(command.userInfo.value("command", "")).second)
                return std::nullopt;
            // Its answers carry firstPid + 1, the probe flag from the command and marker 7 naming
            // Open, so Open in a result would show that this copy's answer won.
            AppState state;
            state.pid = firstPid + 1;
            state.probe = command.userInfo.value("on", false);
            state.markers = {{"7", {"Main", "Open"}}};
            return state;
        };
    }

    // A copy of the app in another folder of the scratch folder, with the app's catalog or with none.
    fs::path copyIn(const std::string& folder, bool translatable = true) const {
        // With translatable false the copy has no catalog, the kind the error messages describe as
        // a copy without the companion.
        std::map<std::string, std::string> catalogs;
        if (translatable)
            catalogs["Main.xcstrings"] = catalog;
        return testing::makeBundle(m_scratch, folder + "/Notes.app",
                                   {{"CFBundleIdentifier", "com.example.Notes"}}, catalogs);
    }

    Texts commands() const {
        // Received commands as JSON text; command() goes through the same parse and dump, so both
        // sides compare in one form.
        Texts out;
        for (const Notification& command : m_companion->received)
            out.push_back(command.userInfo.dump());
        return out;
    }

    testing::ScratchFolder m_scratch;
    InMemoryNotificationBus m_bus;
    testing::FakeAppPlatform m_platform;
    testing::FakeLiveClock m_clock{start};
    FakeAXPlatform m_accessibility;
    LiveServices m_services{
        .bus = m_bus, .platform = m_platform, .clock = m_clock, .defaultsFolder = std::nullopt};
    TranslatableApp m_app;
    std::optional<testing::FakeCompanion> m_companion;
    std::optional<testing::FakeCompanion> m_other;
    std::set<std::string> m_otherAnswered;

    // Set by default so the companion answers probe on; tests reset it to model an app that never
    // answers.
    std::optional<AppState> probeAnswer = AppState{};
    // Unset by default, so hello goes unanswered and the probe's state decides markers and seen.
    std::optional<AppState> helloAnswer;
    // The windows a show command puts up, keyed by the screen id it names.
    std::map<std::string, std::vector<AXNode>> screenWindows;
    Texts progress;

  private:
    // The companion's state between probe on and probe off.
    AppState m_state;
};

// From the arrival of the command that names `screen` (or of the command `screen` itself) on, the app
// changes as `change` says.
void changesAt(Scenario& s, const std::string& screen, std::function<void(Scenario&)> change) {
    // The earlier answer runs first, so a show has already put up the screen's windows before
    // change runs. change runs on every matching command, not once: matching "probe" fires on
    // probe on and again on probe off. s is captured by reference and must outlive the companion.
    s.m_companion->answer = [&s, screen, change,
                             answer = s.m_companion->answer](const Notification& command) {
        auto state = answer(command);
        if (command.userInfo.value("screen", "") == screen || command.userInfo.value("command", "") == screen)
            change(s);
        return state;
    };
}

// As the copy read receives it: meant for that copy alone.
std::string command(const std::string& name, const std::string& extra = "") {
    // extra is a raw JSON fragment starting with a comma, placed before pid; re-dumping makes key
    // order match what commands() gives.
    return json::parse(R"({"command":")" + name + "\"" + extra + R"(,"pid":)" + std::to_string(firstPid) +
                       "}")
        .dump();
}

TEST(ContextCaptureTests, FailuresStopTheRunWithTheirMessage) {
    struct Case {
        std::string name;
        std::function<void(Scenario&)> setup;
        CaptureError::Kind kind;
        std::string message;
        Texts commands;
    };
    // Rows that fail before the probe send no command; a probe that goes unanswered is followed
    // only by probe off, never by hello.
    const std::vector<Case> cases{
        {"trust is checked before anything else",
         [](Scenario& s) {
             // Trust off while nothing runs still gives notTrusted, not notRunning.
             s.m_accessibility.trusted = false;
             s.m_platform.running.clear();
         },
         CaptureError::Kind::notTrusted,
         "Accessibility access is off for this translator",
         {}},
        {"no running copy",
         [](Scenario& s) { s.m_platform.running.clear(); },
         CaptureError::Kind::notRunning,
         "The app is not running",
         {}},
        {"only a copy without the companion runs, in another folder",
         [](Scenario& s) { s.m_platform.running = {s.copyIn("Old", false)}; },
         CaptureError::Kind::otherCopyRunning,
         "The running copy is {scratch}/Old/Notes.app, which does not include Orvel. Quit it and open the "
         "build you want to check.",
         {}},
        {"only translatable copies in other folders run",
         [](Scenario& s) { s.m_platform.running = {s.copyIn("Build")}; },
         CaptureError::Kind::onlyOtherCopiesRun,
         "The copy of Notes in {scratch}/Apps is not running, only copies in other folders are. Open it, "
         "then "
         "capture again.",
         {}},
        {"no companion answers within five seconds",
         [](Scenario& s) { s.probeAnswer.reset(); },
         CaptureError::Kind::noAnswer,
         "The app did not answer. It may not use OrvelKit, or it is an older version.",
         {command("probe", R"(,"on":true)"), command("probe", R"(,"on":false)")}},
        {"another copy's answers replace every answer of the copy read",
         [](Scenario& s) { s.runOtherCopy(false, false); },
         CaptureError::Kind::otherCopyAnswered,
         "Another copy of the app answered in place of the one read. Quit the other copies, then capture "
         "again.",
         {command("probe", R"(,"on":true)"), command("probe", R"(,"on":true)"),
          command("probe", R"(,"on":true)"), command("probe", R"(,"on":false)")}},
        {"a stale state with markers on is not an answer",
         [](Scenario& s) {
             // A state with markers on, published 20 ms before the run started, is already on the
             // bus; with the probe silent it must not count, and the run ends as noAnswer.
             AppState stale;
             stale.probe = true;
             stale.updated = start - 20ms;
             s.m_companion->publish(stale);
             s.probeAnswer.reset();
         },
         CaptureError::Kind::noAnswer,
         "The app did not answer. It may not use OrvelKit, or it is an older version.",
         {command("probe", R"(,"on":true)"), command("probe", R"(,"on":false)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        c.setup(scenario);
        try {
            scenario.capture();
            ADD_FAILURE() << "the capture succeeded";
        } catch (const CaptureError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            std::string expected = c.message;
            // 9 is the length of "{scratch}"; only the first placeholder is replaced, and no
            // message holds more than one.
            if (const std::size_t at = expected.find("{scratch}"); at != std::string::npos)
                expected.replace(at, 9, scenario.m_scratch.path().string());
            EXPECT_EQ(error.what(), expected);
        }
        EXPECT_EQ(scenario.commands(), c.commands);
        if (c.kind == CaptureError::Kind::noAnswer) {
            // Rows without an answer must have waited out probeTimeout on the fake clock.
            EXPECT_GE(scenario.m_clock.now() - start, ContextCapture::probeTimeout);
        }
    }
}

// The copy read is the one of the capture's bundle, however its path is spelled and whichever copies in
// other folders run beside it.
TEST(ContextCaptureTests, TheCopyReadIsTheOneOfTheAppsBundle) {
    struct Case {
        std::string name;
        // The bundles of the running processes, the first with process id 700, and which of them is read.
        std::function<std::vector<fs::path>(Scenario&)> running;
        std::size_t read;
    };
    const std::vector<Case> cases{
        {"the same bundle spelled another way, no longer translatable",
         [](Scenario& s) {
             fs::remove_all(s.m_app.bundleURL / "Contents/Resources/Orvel/Main.xcstrings");
             // With its catalog removed, the copy is still picked because its path, with ./ and a
             // trailing slash, names the app's bundle folder.
             return std::vector<fs::path>{s.m_scratch.path() / "Apps/./Notes.app/"};
         },
         0},
        {"the same bundle reached through a link",
         [](Scenario& s) {
             // The directory link makes Linked/Notes.app another spelling of Apps/Notes.app.
             fs::create_directory_symlink(s.m_scratch.path() / "Apps", s.m_scratch.path() / "Linked");
             return std::vector<fs::path>{s.m_scratch.path() / "Linked/Notes.app"};
         },
         0},
        {"a translatable copy in another folder started first",
         [](Scenario& s) {
             // The other copy runs at 700 and the app's own bundle at 701, so the read must pick
             // index 1.
             return std::vector<fs::path>{s.copyIn("Build"), s.m_app.bundleURL};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.m_platform.running = c.running(scenario);
        // firstProcessID 700 gives running entry i the pid 700 + i; each pid gets an accessibility
        // entry whose window title tells whether it is the copy to read.
        scenario.m_platform.firstProcessID = 700;
        for (std::size_t i = 0; i < scenario.m_platform.running.size(); ++i) {
            const pid_t pid = 700 + static_cast<pid_t>(i);
            scenario.m_accessibility.applications[pid];
            scenario.showWindows(pid, {window(i == c.read ? "Read" : "Other copy", {text("Open")})});
        }
        // Only the read copy's window becomes a screen, and the first command, probe on, names its
        // pid.
        EXPECT_EQ(scenario.capture().screens, Texts{"Read"});
        EXPECT_EQ(scenario.commands().front(),
                  json::parse(R"({"command":"probe","on":true,"pid":)" + std::to_string(700 + c.read) + "}")
                      .dump());
    }
}

TEST(ContextCaptureTests, VisitsEveryScreenAndReadsWhatItShows) {
    Scenario scenario;
    // Empty will show a window with no children, and Gone has no screenWindows entry, so it shows
    // none.
    scenario.probeAnswer->screens = {{"prefs", "Preferences"}, {"empty", "Empty"}, {"gone", "Gone"}};
    scenario.probeAnswer->markers = {{"1", {"Main", "Print"}}};
    // Marker 1 before the title names the Print key; the screen is still listed as Main, while
    // occurrences in this window are placed under Print.
    scenario.showWindows(firstPid,
                         {window(Markers::encode(1) + "Main", {text("Open"), text("Unclaimed words")})});
    scenario.screenWindows["prefs"] = {window("Prefs window", {text("Save")}),
                                       window("Inspector", {text("Print")})};
    // A window with a label but no children: its label counts as an Open occurrence, yet the
    // screen is listed as unreadable.
    scenario.screenWindows["empty"] = {AXNode{.role = "AXWindow", .title = "Blank", .label = "Open"}};
    AXNode bar{.role = "AXMenuBar", .children = {AXNode{.role = "AXMenuBarItem", .title = "Open"}}};
    // The menu bar's item titled Open is found under the Menu bar screen with the role menu bar
    // title.
    scenario.m_accessibility.applications[firstPid].attributes["AXMenuBar"] =
        FakeAXPlatform::ref(scenario.m_accessibility.build(bar));
    // hello answers with the probe's state plus a seen list, and result.seen comes from this
    // answer.
    scenario.helloAnswer = *scenario.probeAnswer;
    scenario.helloAnswer->seen = {{"Main", "Open"}};

    const ContextCapture::Result result = scenario.capture();

    EXPECT_EQ(result.screens, (Texts{"Main", "Preferences", "Empty", "Gone"}));
    // Empty shows only a childless window and Gone shows none, so both are unreadable while still
    // listed among the screens.
    EXPECT_EQ(result.unreadable, (Texts{"Empty", "Gone"}));
    EXPECT_EQ(Scenario::places(result, id("Open")),
              (Texts{"Print · text", "Empty · window", "Menu bar · menu bar title"}));
    EXPECT_EQ(Scenario::places(result, id("Save")), Texts{"Preferences · text"});
    // A window's own title is one of its texts.
    EXPECT_EQ(Scenario::places(result, id("Print")), (Texts{"Print · window", "Inspector · text"}));
    EXPECT_EQ(result.seen, (std::vector<Texts>{{"Main", "Open"}}));
    // Texts that match no key are grouped per screen or window name: window titles such as Blank
    // and Prefs window, and the text Unclaimed words.
    EXPECT_EQ(result.unkeyed, (std::map<std::string, Texts>{{"Empty", {"Blank"}},
                                                            {"Inspector", {"Inspector"}},
                                                            {"Main", {"Unclaimed words"}},
                                                            {"Preferences", {"Prefs window"}}}));
    // Progress names each visited screen but not the first, which needs no opening.
    EXPECT_EQ(scenario.progress,
              (Texts{"Turning on markers", "Opening Preferences", "Opening Empty", "Opening Gone"}));
    EXPECT_EQ(
        scenario.commands(),
        (Texts{command("probe", R"(,"on":true)"), command("refresh"), command("show", R"(,"screen":"prefs")"),
               command("show", R"(,"screen":"empty")"), command("show", R"(,"screen":"gone")"),
               command("hello"), command("probe", R"(,"on":false)")}));
    // One settle pause after refresh, then one screen pause for each of the three visits, counted
    // on the fake clock.
    EXPECT_GE(scenario.m_clock.now() - start, ContextCapture::settlePause + 3 * ContextCapture::screenPause);
}

// An app that answers the protocol while its interface cannot be read gave nothing to learn from: the run
// fails, saying why, instead of returning an empty map.
TEST(ContextCaptureTests, ARunThatReadNoWindowSaysWhy) {
    struct Case {
        std::string name;
        bool visitScreens;
        std::vector<AXNode> firstWindows;
        std::map<std::string, std::vector<AXNode>> screenWindows;
        std::function<void(Scenario&)> setup;
        CaptureError::Kind kind;
        std::string message;
    };
    // A window with a title but no children: it is read, yet holds no element.
    const AXNode bare{.role = "AXWindow", .title = "Open"};
    const std::string noTree =
        "The app answered, but its windows show nothing to accessibility: it was probably "
        "opened before accessibility was turned on. Quit the app, open it again, then "
        "capture again.";
    const std::string noWindow =
        "The app answered, but it shows no window to accessibility. Open one of its windows, then capture "
        "again.";
    const std::string lost = "The app's accessibility connection went away during the capture. Quit the "
                             "app, open it again, then capture again.";
    const std::string busEnded = "The accessibility bus that Orvel reads through ended. Quit the app and "
                                 "Orvel, open both again, then capture again.";
    const auto nothing = [](Scenario&) {};
    // The app is on no bus this process reaches, and the bus stands as `bus` says.
    const auto noBus = [](AXBus bus) {
        // Clears every application entry so the app is found on no bus; unreachable is then
        // reported as trust being off, while leftOnEndedBus and startedAfterApp give
        // connectionLost with their own messages.
        return [bus](Scenario& s) {
            s.m_accessibility.applications.clear();
            s.m_accessibility.busState = bus;
        };
    };
    const std::vector<Case> cases{
        {"no window anywhere", true, {}, {}, nothing, CaptureError::Kind::noWindow, noWindow},
        {"windows without elements on every screen",
         true,
         {bare},
         {{"prefs", {bare}}, {"more", {bare}}},
         nothing,
         CaptureError::Kind::emptyWindows,
         "The app answered, but its windows hold no element that accessibility can read. Capture again "
         "once they show their contents."},
        {"no window at the start and no screens visited",
         false,
         {},
         {{"prefs", {window("P", {text("Open")})}}},
         nothing,
         CaptureError::Kind::noWindow,
         noWindow},
        {"the accessibility connection went away before anything was read",
         true,
         {bare},
         {},
         [](Scenario& s) {
             // The first screen's bare window is read, then the app leaves the bus as Preferences
             // opens, so the app was found but nothing was read.
             changesAt(s, "show", [](Scenario& t) { t.m_accessibility.applications.clear(); });
         },
         CaptureError::Kind::connectionLost,
         lost},
        {"the app restarted after answering the probe",
         true,
         {},
         {},
         [](Scenario& s) {
             // From probe on, the platform lists the running copy under a new pid.
             changesAt(s, "probe", [](Scenario& t) { t.m_platform.firstProcessID = firstPid + 1; });
         },
         CaptureError::Kind::restarted,
         "The app restarted during the capture. Capture again once it has opened."},
        {"the app quit after answering the probe as a copy in another folder started",
         true,
         {},
         {},
         [](Scenario& s) {
             // The copy read is gone and the only running copy is in another folder, which counts
             // as not running rather than a restart.
             const fs::path other = s.copyIn("Build");
             changesAt(s, "probe", [other](Scenario& t) {
                 t.m_platform.running = {other};
                 t.m_platform.firstProcessID = firstPid + 1;
             });
         },
         CaptureError::Kind::notRunning,
         "The app is not running"},
        {"the copy read quit after answering the probe; another copy runs on",
         true,
         {},
         {},
         [](Scenario& s) {
             // Two copies of the bundle run, at firstPid and firstPid + 1; after the probe one
             // entry is left, under firstPid + 1, so the copy read has quit while the other runs
             // on.
             s.m_platform.running.push_back(s.m_platform.running.front());
             changesAt(s, "probe", [](Scenario& t) {
                 t.m_platform.running.resize(1);
                 t.m_platform.firstProcessID = firstPid + 1;
             });
         },
         CaptureError::Kind::copyQuit,
         "The copy of the app being read quit while another copy runs. Capture again to read the copy that "
         "runs."},
        {"the process is not on the accessibility bus",
         true,
         {},
         {},
         [](Scenario& s) { s.m_accessibility.applications.clear(); },
         CaptureError::Kind::noAccessibilityTree,
         noTree},
        {"the accessibility bus cannot be reached",
         true,
         {},
         {},
         noBus(AXBus::unreachable),
         CaptureError::Kind::notTrusted,
         "Accessibility access is off for this translator"},
        {"the accessibility bus ended and another started before anything was read",
         true,
         {},
         {},
         noBus(AXBus::leftOnEndedBus),
         CaptureError::Kind::connectionLost,
         busEnded},
        {"the accessibility bus ended after the app was found on it",
         true,
         {bare},
         {},
         [](Scenario& s) {
             // The bus becomes unreachable after the app was found, which gives connectionLost
             // with the bus-ended message rather than a trust error.
             changesAt(s, "show", [](Scenario& t) {
                 t.m_accessibility.applications.clear();
                 t.m_accessibility.busState = AXBus::unreachable;
             });
         },
         CaptureError::Kind::connectionLost,
         busEnded},
        {"the accessibility bus started after the app",
         true,
         {},
         {},
         noBus(AXBus::startedAfterApp),
         CaptureError::Kind::connectionLost,
         "The app is not connected to accessibility: the accessibility bus it is read through started after "
         "the app opened. Quit the app, open it again, then capture again."},
        {"the app quit after answering the probe",
         true,
         {},
         {},
         [](Scenario& s) {
             // Every command, probe on included, empties the running list before its answer goes
             // out.
             s.m_companion->answer = [&s, answer = s.m_companion->answer](const Notification& command) {
                 s.m_platform.running.clear();
                 return answer(command);
             };
         },
         CaptureError::Kind::notRunning,
         "The app is not running"},
        {"the app stopped answering the reads",
         true,
         {},
         {},
         [](Scenario& s) { s.m_accessibility.applications[firstPid].cutRead = true; },
         CaptureError::Kind::stoppedAnswering,
         "The app stopped answering while its windows were read. Capture again once it responds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        // Each row lists two screens; firstWindows replaces the main window built by Scenario.
        scenario.probeAnswer->screens = {{"prefs", "Preferences"}, {"more", "More"}};
        scenario.showWindows(firstPid, c.firstWindows);
        scenario.screenWindows = c.screenWindows;
        c.setup(scenario);
        try {
            scenario.capture(c.visitScreens);
            ADD_FAILURE() << "a capture that read nothing succeeded";
        } catch (const CaptureError& error) {
            EXPECT_EQ(error.kind(), c.kind);
            EXPECT_EQ(error.what(), c.message);
        }
        const Texts commands = scenario.commands();
        // Every run, however it failed, ends with probe off, with at least probe on sent before
        // it.
        ASSERT_GE(commands.size(), 2u);
        EXPECT_EQ(commands.back(), command("probe", R"(,"on":false)"));
        // An app that quit is not asked for its state.
        if (c.kind != CaptureError::Kind::notRunning && c.kind != CaptureError::Kind::restarted &&
            c.kind != CaptureError::Kind::copyQuit) {
            EXPECT_EQ(commands[commands.size() - 2], command("hello"));
        }
    }
}

// An app that quits is noticed within about a second whatever the run waits for, and at once by a read
// that finds it gone: with nothing read the run fails as for an app that does not run; otherwise what was
// read is kept and every screen it could not read is named.
TEST(ContextCaptureTests, AnAppThatQuitsDuringTheRunIsNoticedAtOnce) {
    using ContextCapture::Shortfall;
    struct Case {
        std::string name;
        // The command after which the app quits, the screen it names, and how long after it arrived.
        std::string quitsAt;
        std::string screen;
        std::chrono::milliseconds after;
        std::optional<CaptureError::Kind> failure;
        std::vector<ContextCapture::PartialScreen> partial;
        Texts places;
    };
    // In the last moment before the screen's read, later than the last look at the process.
    const std::chrono::milliseconds lastMoment = ContextCapture::screenPause - 100ms;
    // Quitting at probe or refresh comes before any screen is read, so the run fails; quitting at
    // a show keeps what was read before it and names each remaining screen appQuit.
    const std::vector<Case> cases{
        {"killed before it turns its markers on", "probe", "", 0ms, CaptureError::Kind::notRunning, {}, {}},
        {"quits while its texts settle", "refresh", "", 0ms, CaptureError::Kind::notRunning, {}, {}},
        {"quits as its first screen opens",
         "show",
         "prefs",
         0ms,
         std::nullopt,
         {{"Preferences", Shortfall::appQuit}, {"More", Shortfall::appQuit}},
         {"Open"}},
        {"quits as its second screen opens",
         "show",
         "more",
         0ms,
         std::nullopt,
         {{"More", Shortfall::appQuit}},
         {"Open", "Save"}},
        {"quits just before its last screen is read",
         "show",
         "more",
         lastMoment,
         std::nullopt,
         {{"More", Shortfall::appQuit}},
         {"Open", "Save"}},
    };
    // Noticed within about a second, and told a quit once no copy came back in its place.
    const std::chrono::milliseconds soon =
        ContextCapture::processWatchInterval * 3 + ContextCapture::restartWait;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.probeAnswer->screens = {{"prefs", "Preferences"}, {"more", "More"}};
        scenario.screenWindows["prefs"] = {window("Prefs window", {text("Save")})};
        scenario.screenWindows["more"] = {window("More window", {text("Print")})};
        std::optional<Date> commandAt;
        std::optional<Date> quitAt;
        // Its windows are gone with it, and so is its place on the accessibility bus.
        auto quit = [&] {
            quitAt = scenario.m_clock.now();
            scenario.m_platform.running.clear();
            scenario.m_accessibility.applications.erase(firstPid);
        };
        // The first command matching quitsAt and screen sets commandAt; with no delay the app
        // quits and leaves that command unanswered. After a quit no command is answered.
        scenario.m_companion->answer = [&,
                                        answer = scenario.m_companion->answer](const Notification& command) {
            if (!commandAt && command.userInfo.value("command", "") == c.quitsAt &&
                command.userInfo.value("screen", "") == c.screen) {
                commandAt = scenario.m_clock.now();
                if (c.after == 0ms) {
                    quit();
                    return std::optional<AppState>();
                }
            }
            return quitAt ? std::optional<AppState>() : answer(command);
        };
        // Each clock pause first runs the earlier hook, then quits the app once after has passed
        // since the command; with lastMoment this lands in the pause before More is read.
        scenario.m_clock.onPause = [&, publish = scenario.m_clock.onPause] {
            publish();
            if (commandAt && !quitAt && scenario.m_clock.now() - *commandAt >= c.after)
                quit();
        };
        std::optional<ContextCapture::Result> result;
        try {
            result = scenario.capture();
            // A row with no failure must succeed; a failing row must fail as not running.
            EXPECT_FALSE(c.failure) << "the capture succeeded";
        } catch (const CaptureError& error) {
            EXPECT_EQ(error.kind(), c.failure);
            EXPECT_EQ(error.what(), std::string("The app is not running"));
        }
        // Every row does quit, the run ends within soon of it, and probe off is still sent to the
        // app that is gone.
        ASSERT_TRUE(quitAt);
        EXPECT_LT(scenario.m_clock.now() - *quitAt, soon);
        EXPECT_EQ(scenario.commands().back(), command("probe", R"(,"on":false)"));
        if (!result)
            continue;
        // The show rows keep Open from the main window, plus Save when Preferences was read before
        // the quit.
        EXPECT_EQ(result->partial, c.partial);
        Texts found;
        for (const auto& [stringID, list] : result->map.occurrences)
            found.emplace_back(SourceString::splitId(stringID).second);
        EXPECT_EQ(found, c.places);
    }
}

// What a cut read found is kept, and the result names the screens it read only in part, as the map
// names them, each with why.
TEST(ContextCaptureTests, ScreensReadOnlyInPartAreNamed) {
    using ContextCapture::Shortfall;
    struct Case {
        std::string name;
        std::function<void(Scenario&)> setup;
        std::vector<ContextCapture::PartialScreen> partial;
    };
    // Static texts Label 0, Label 1 and so on, none of them a catalog key.
    auto manyTexts = [](int count) {
        std::vector<AXNode> out;
        for (int i = 0; i < count; ++i)
            out.push_back(text("Label " + std::to_string(i)));
        return out;
    };
    // A screen whose read the app stops answering halfway through.
    auto stallsOn = [](const std::string& screen) {
        // Each command's answer sets cutRead to whether that command names the screen, so the show
        // for the next screen clears it again and only the named screen's read is cut.
        return [screen](Scenario& s) {
            s.m_companion->answer = [&s, screen,
                                     answer = s.m_companion->answer](const Notification& command) {
                auto state = answer(command);
                s.m_accessibility.applications[firstPid].cutRead =
                    command.userInfo.value("screen", "") == screen;
                return state;
            };
        };
    };
    auto from = [](const std::string& screen, std::function<void(Scenario&)> change) {
        // Applies change from the first command naming screen on, through changesAt.
        return [screen, change](Scenario& s) { changesAt(s, screen, change); };
    };
    const std::vector<Case> cases{
        {"everything read whole", [](Scenario&) {}, {}},
        {"a window larger than the node budget",
         [&](Scenario& s) {
             // The main screen's second window holds windowNodeLimit texts plus itself, one node
             // over the limit; its marked title puts it under Print.
             s.showWindows(firstPid,
                           {window("Main", {text("Open")}),
                            window(Markers::encode(1) + "Big", manyTexts(ContextCapture::windowNodeLimit))});
         },
         {{"Print", Shortfall::slow}}},
        {"a window that exactly fills the budget",
         [&](Scenario& s) {
             // windowNodeLimit - 1 texts plus the window node make exactly windowNodeLimit nodes,
             // which is not partial.
             s.showWindows(firstPid, {window("Main", manyTexts(ContextCapture::windowNodeLimit - 1))});
         },
         {}},
        {"a menu bar larger than its budget",
         [&](Scenario& s) {
             AXNode bar{.role = "AXMenuBar"};
             // menuNodeLimit items plus the bar itself exceed menuNodeLimit by one.
             for (int i = 0; i < ContextCapture::menuNodeLimit; ++i)
                 bar.children.push_back(
                     AXNode{.role = "AXMenuBarItem", .title = "Menu " + std::to_string(i)});
             s.m_accessibility.applications[firstPid].attributes["AXMenuBar"] =
                 FakeAXPlatform::ref(s.m_accessibility.build(bar));
         },
         {{"Menu bar", Shortfall::slow}}},
        {"a visited screen the app stops answering on",
         stallsOn("prefs"),
         {{"Preferences", Shortfall::slow}}},
        {"the app's accessibility connection drops",
         from("prefs", [](Scenario& s) { s.m_accessibility.applications.clear(); }),
         {{"Preferences", Shortfall::connectionLost}, {"More", Shortfall::connectionLost}}},
        {"the app's connection drops during a screen's read",
         from("prefs", [](Scenario& s) { s.m_accessibility.applications[firstPid].lostRead = true; }),
         {{"Preferences", Shortfall::connectionLost}, {"More", Shortfall::connectionLost}}},
        {"the accessibility bus ends during a screen's read",
         from("prefs",
              [](Scenario& s) {
                  // The read is flagged lost and the bus made unreachable at once, which is
                  // reported as busEnded rather than connectionLost.
                  s.m_accessibility.applications[firstPid].lostRead = true;
                  s.m_accessibility.busState = AXBus::unreachable;
              }),
         {{"Preferences", Shortfall::busEnded}, {"More", Shortfall::busEnded}}},
        {"the app restarts under a new process id",
         from("prefs",
              [](Scenario& s) {
                  // The same copy is listed under firstPid + 1 and leaves the bus, which reads as
                  // a restart.
                  s.m_platform.firstProcessID = firstPid + 1;
                  s.m_accessibility.applications.clear();
              }),
         {{"Preferences", Shortfall::appRestarted}, {"More", Shortfall::appRestarted}}},
        {"the app comes back under a new process id a moment after its end",
         from("prefs",
              [](Scenario& s) {
                  s.m_platform.running.clear();
                  s.m_accessibility.applications.clear();
                  // The app vanishes, and one second of fake time later, checked at each pause,
                  // the bundle is listed again under a new pid; the shortfall is appRestarted, not
                  // appQuit.
                  s.m_clock.onPause = [&s, publish = s.m_clock.onPause, back = s.m_clock.now() + 1s] {
                      publish();
                      if (s.m_clock.now() >= back && s.m_platform.running.empty()) {
                          s.m_platform.running = {s.m_app.bundleURL};
                          s.m_platform.firstProcessID = firstPid + 1;
                      }
                  };
              }),
         {{"Preferences", Shortfall::appRestarted}, {"More", Shortfall::appRestarted}}},
        {"the app is killed while a screen's read waits for it, its process ending a moment later",
         from("prefs",
              [](Scenario& s) {
                  // The read is cut, and at the first pause after a further application element
                  // was created the process leaves the running list; reads holds the element count
                  // when the change ran.
                  s.m_accessibility.applications[firstPid].cutRead = true;
                  s.m_clock.onPause = [&s, publish = s.m_clock.onPause,
                                       reads = s.m_accessibility.created.size()] {
                      publish();
                      if (s.m_accessibility.created.size() > reads)
                          s.m_platform.running.clear();
                  };
              }),
         {{"Preferences", Shortfall::appQuit}, {"More", Shortfall::appQuit}}},
        {"the app lists its windows no more",
         from("prefs", [](Scenario& s) { s.showWindows(firstPid, {}); }),
         {{"Preferences", Shortfall::noWindow}}},
        {"the app is stopped and answers not even the list of its windows",
         from("prefs",
              [](Scenario& s) {
                  // No window, none for More either, and cut reads: even the window list goes
                  // unanswered, so both screens get noAnswer.
                  s.showWindows(firstPid, {});
                  s.screenWindows.clear();
                  s.m_accessibility.applications[firstPid].cutRead = true;
              }),
         {{"Preferences", Shortfall::noAnswer}, {"More", Shortfall::noAnswer}}},
    };
    // In the row where the app stops listing its windows, the show for More puts its window back,
    // so only Preferences is partial.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.probeAnswer->screens = {{"prefs", "Preferences"}, {"more", "More"}};
        // Marker 1 names Print, so the big window of the budget row is reported as Print.
        scenario.probeAnswer->markers = {{"1", {"Main", "Print"}}};
        scenario.screenWindows["prefs"] = {window("Prefs window", {text("Save")})};
        scenario.screenWindows["more"] = {window("More window", {text("Open")})};
        c.setup(scenario);
        const ContextCapture::Result result = scenario.capture();
        EXPECT_EQ(result.partial, c.partial);
        // What the cut reads found is kept.
        EXPECT_FALSE(result.map.occurrences.empty());
    }
}

TEST(ContextCaptureTests, ScreensAreVisitedOnlyWhenAskedAndListed) {
    struct Case {
        std::string name;
        bool visitScreens;
        std::vector<AppState::Screen> listed;
        Texts screens;
        Texts commands;
    };
    const std::vector<Case> cases{
        {"visiting off",
         false,
         {{"prefs", "Preferences"}},
         {"Main"},
         {command("probe", R"(,"on":true)"), command("refresh"), command("hello"),
          command("probe", R"(,"on":false)")}},
        {"no screens listed",
         true,
         {},
         {"Main"},
         {command("probe", R"(,"on":true)"), command("refresh"), command("hello"),
          command("probe", R"(,"on":false)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.probeAnswer->screens = c.listed;
        // Markers 5 and 6 surround the title, and the screen is still named Main.
        scenario.showWindows(firstPid,
                             {window(Markers::encode(5) + "Main" + Markers::encode(6), {text("Open")})});
        EXPECT_EQ(scenario.capture(c.visitScreens).screens, c.screens);
        // Neither row sends a show, and progress stops after turning on markers.
        EXPECT_EQ(scenario.commands(), c.commands);
        EXPECT_EQ(scenario.progress, Texts{"Turning on markers"});
    }
}

TEST(ContextCaptureTests, TheFinalStateGivesMarkersSeenAndTheProjectLanguage) {
    struct Case {
        std::string name;
        std::optional<AppState> hello;
        std::optional<std::string> probeLanguage;
        std::string shown;
        Texts foundKeys;
        std::vector<Texts> seen;
        // A second copy runs, answering with its own markers; whether it leaves commands meant for
        // another copy alone (one that does not answers only the first command of each kind).
        std::optional<bool> otherFollowsPid = std::nullopt;
    };
    // hello's marker 7 names Print, the probe's names Save and the second copy's names Open, so
    // the key found tells whose answer won.
    AppState hello;
    hello.markers = {{"7", {"Main", "Print"}}};
    hello.seen = {{"Main", "From hello"}};
    const std::string markedText = Markers::encode(7) + "x";
    const std::vector<Case> cases{
        {"hello answers", hello, std::nullopt, markedText, {"Print"}, {{"Main", "From hello"}}},
        {"hello is silent: the probe answer counts",
         std::nullopt,
         std::nullopt,
         markedText,
         {"Save"},
         {{"Main", "From probe"}}},
        {"a language brings its translations into the index",
         std::nullopt,
         "fr",
         "Ouvrir",
         {"Open"},
         {{"Main", "From probe"}}},
        {"without a language only the English counts",
         std::nullopt,
         std::nullopt,
         "Ouvrir",
         {},
         {{"Main", "From probe"}}},
        {"another copy runs beside it",
         hello,
         std::nullopt,
         markedText,
         {"Print"},
         {{"Main", "From hello"}},
         true},
        {"another copy's first answers replace the copy read's",
         hello,
         std::nullopt,
         markedText,
         {"Print"},
         {{"Main", "From hello"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        // The saved project has language fr with Open translated as Ouvrir; that text matches only
        // in the row where the probe's state reports fr.
        TranslationProject project;
        project.app = "com.example.Notes";
        project.language = "fr";
        project.translations[id("Open")].text = "Ouvrir";
        project.save(scenario.m_app);
        scenario.helloAnswer = c.hello;
        scenario.probeAnswer->markers = {{"7", {"Main", "Save"}}};
        scenario.probeAnswer->seen = {{"Main", "From probe"}};
        scenario.probeAnswer->language = c.probeLanguage;
        scenario.showWindows(firstPid, {window("Main", {text(c.shown)})});
        if (c.otherFollowsPid)
            scenario.runOtherCopy(*c.otherFollowsPid, !*c.otherFollowsPid);

        const ContextCapture::Result result = scenario.capture();
        Texts found;
        // found lists the key of every occurrence, so an empty list means the shown text matched
        // nothing.
        for (const auto& [stringID, list] : result.map.occurrences)
            found.emplace_back(SourceString::splitId(stringID).second);
        EXPECT_EQ(found, c.foundKeys);
        EXPECT_EQ(result.seen, c.seen);
    }
}

// A read that asks for a stop as it reads, as a Quit does while a hung app holds the read.
class StoppingRead : public FakeAXElement {
  public:
    explicit StoppingRead(std::stop_source& stop) : m_stop(stop) {}
    // Every attribute read asks for the stop before answering, so the run is stopped while a
    // window read is under way.
    std::optional<AXValue> attribute(const std::string& name) const override {
        m_stop.request_stop();
        return FakeAXElement::attribute(name);
    }

  private:
    std::stop_source& m_stop;
};

// A stopped run sends nothing more but "probe" off, however late the stop comes.
TEST(ContextCaptureTests, AStopEndsTheRunInItsPausesWithTheMarkersTurnedOff) {
    struct Case {
        std::string name;
        // The progress at which the stop is asked for; none: during the last screen's read.
        std::string stopAt;
        Texts commands;
    };
    // A stop in the settle pause or before a show ends the run before any show; a stop during
    // Preferences' read comes after its show. In every row hello is skipped and probe off is sent.
    const std::vector<Case> cases{
        {"while the texts settle",
         "Turning on markers",
         {command("probe", R"(,"on":true)"), command("refresh"), command("probe", R"(,"on":false)")}},
        {"as a screen is about to open",
         "Opening Preferences",
         {command("probe", R"(,"on":true)"), command("refresh"), command("probe", R"(,"on":false)")}},
        {"during the read of the last screen, which a hung app holds up",
         "",
         {command("probe", R"(,"on":true)"), command("refresh"), command("show", R"(,"screen":"prefs")"),
          command("probe", R"(,"on":false)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scenario scenario;
        scenario.probeAnswer->screens = {{"prefs", "Preferences"}};
        std::stop_source stop;
        FakeAXElement& stopping = *scenario.m_accessibility.adopt(std::make_unique<StoppingRead>(stop));
        stopping.attributes["AXRole"] = std::string("AXWindow");
        // After the show for prefs the app's only window is the stopping one, so any read of it
        // asks for the stop; rows that stop earlier never reach it.
        changesAt(scenario, "prefs", [&](Scenario& s) {
            FakeAXPlatform::setChildren(s.m_accessibility.applications[firstPid], {&stopping}, "AXWindows");
        });
        // The stopped run throws CancellationError instead of returning a result.
        EXPECT_THROW(ContextCapture::capture(
                         scenario.m_app, true,
                         [&](const std::string& text) {
                             // An empty stopAt matches no progress text, so that row stops only
                             // through the read.
                             if (text == c.stopAt)
                                 stop.request_stop();
                         },
                         ContextCapture::Services{.live = scenario.m_services,
                                                  .accessibility = scenario.m_accessibility},
                         stop.get_token()),
                     CancellationError);
        EXPECT_EQ(scenario.commands(), c.commands);
    }
}

} // namespace
} // namespace orvel
