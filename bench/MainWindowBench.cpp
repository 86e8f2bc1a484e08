// The composed main window on the large app (50,000 strings, half of them translated, the project on
// disk): the sidebar with its badges beside the strings screen with its table, footer, checklist and
// inspector, as the application shows them. Each figure is what the person waits for until the window
// is drawn again: a keystroke in the filter field, a switch of filter, one merged batch of a run, and
// the start to a settled window with the app chosen. These include everything each step makes the
// views read (the counts of every badge and panel), which the table alone does not show.

#include "Orvel/app/MainWindow.h"
#include "Orvel/app/StringsScreen.h"
#include "Orvel/state/Library.h"
#include "Orvel/state/MemorySecretStore.h"
#include "Orvel/state/ModelPreferences.h"
#include "Orvel/state/PollingProcessWatcher.h"
#include "Orvel/views/ContentView.h"
#include "Orvel/views/PlatformServices.h"
#include "Orvel/views/StepsFooterBar.h"
#include "Orvel/views/StringsTable.h"
#include "bench/LargeWorkspace.h"
#include "bench/ProcessUsage.h"
#include "bench/SlowModel.h"
#include "core/FreedMemory.h"
#include "core/Json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

namespace {

namespace fs = std::filesystem;
using orvel::bench::generatedApp;

constexpr const char* bundleID = "com.example.Large";

// The large app, found by every scan; runs go to the scripted model unless a live pipeline is given.
class WindowEngine : public orvel::bench::ScriptedEngine {
  public:
    std::vector<orvel::TranslatableApp> scanApps() const override { return {app}; }
    orvel::TranslationUpdater::Pipeline pipeline() const override {
        return live ? *live : ScriptedEngine::pipeline();
    }
    orvel::TranslatableApp app;
    std::optional<orvel::TranslationUpdater::Pipeline> live;
};

// The window opens nothing on the desktop.
class StillPlatform : public orvel::PlatformServices {
  public:
    void openUrl(const QUrl&) override {}
    std::optional<orvel::LaunchFailure> launchApp(const std::filesystem::path&) override {
        return std::nullopt;
    }
    void openAccessibilitySettings() override {}
    void openSettings() override {}
};

// A home with the large app's project on disk and the app chosen in the sidebar, as at a start after
// the person last worked on it.
fs::path freshHome() {
    char folderPattern[] = "/tmp/orvel-bench-window-XXXXXX";
    return mkdtemp(folderPattern);
}

struct WindowHome {
    WindowHome() {
        orvel::OrvelPaths::setHomeOverride(home);
        orvel::bench::GeneratedApp generated = generatedApp();
        engine.strings = std::move(generated.strings);
        engine.app.bundleURL = home / "Applications" / "Large.app";
        engine.app.bundleIdentifier = bundleID;
        engine.app.name = "Large";
        generated.project.save(engine.app);
        defaults.set("language." + std::string(bundleID), std::string("de"));
    }
    ~WindowHome() {
        // The writes its workers still make go into the home before it goes.
        orvel::waitForBackgroundWork(std::chrono::seconds(10));
        std::error_code ignored;
        fs::remove_all(home, ignored);
    }

    orvel::Services services() {
        return {.defaults = defaults,
                .bus = bus,
                .platform = orvel::AppPlatform::system(),
                .clock = orvel::LiveClock::system(),
                .timers = timers,
                .home = home,
                .engine = engine,
                .preferences = &preferences,
                .processes = &processes};
    }

    // First, so that the settings below go into it.
    fs::path home = freshHome();
    orvel::DefaultsStore defaults = *orvel::DefaultsStore::open("Orvel", home / "settings");
    orvel::InMemoryNotificationBus bus;
    orvel::QtTimerFactory timers;
    WindowEngine engine;
    orvel::ModelPreferences preferences{defaults, std::make_shared<orvel::MemorySecretStore>(),
                                        [](const std::string&) { return std::nullopt; }};
    StillPlatform platform;
    // The launches and quits of app bundles, looked for as the application does.
    orvel::PollingProcessWatcher processes{orvel::AppPlatform::system(), timers};
};

// The window of the application: library, sidebar and the chosen app's strings screen, drawn into an
// image at the window's first size.
struct ComposedWindow {
    explicit ComposedWindow(WindowHome& home)
        : library(home.services()), window(home.defaults),
          image(orvel::MainWindow::defaultWidth, orvel::MainWindow::defaultHeight,
                QImage::Format_ARGB32_Premultiplied) {
        auto* content = new orvel::ContentView(
            library, [](const QUrl&) {}, nullptr,
            [&home](orvel::Workspace& w) {
                return orvel::makeStringsScreen(w, home.preferences, home.platform, [] {});
            });
        window.setContent(content);
        window.resize(image.size());
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.show();
        orvel::bench::settle();
        library.setSelection(bundleID);
        orvel::bench::settle();
    }
    orvel::Workspace& workspace() { return library.workspace(library.apps().front()); }
    void draw() {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        window.render(&image);
    }

    orvel::Library library;
    orvel::MainWindow window;
    QImage image;
};

WindowHome& home() {
    orvel::bench::application();
    static WindowHome& shared = orvel::bench::untilProgramEnd<WindowHome>();
    return shared;
}

ComposedWindow& shownWindow() {
    static ComposedWindow& shared = orvel::bench::untilProgramEnd<ComposedWindow>(home());
    return shared;
}

void BM_MainWindowStartToSettled(benchmark::State& state) {
    WindowHome& shared = home();
    for (auto _ : state) {
        auto window = std::make_unique<ComposedWindow>(shared);
        window->draw();
        benchmark::DoNotOptimize(window->workspace().problemCount());
        state.PauseTiming();
        window.reset();
        orvel::bench::settle();
        state.ResumeTiming();
    }
}

void BM_MainWindowFilterKeystroke(benchmark::State& state) {
    ComposedWindow& window = shownWindow();
    const std::vector<std::string> typed{"o", "op", "ope", "open", "ope", "op"};
    std::size_t next = 0;
    // Each keystroke's own time: the person notices the slow ones, which a mean hides.
    std::vector<double> each;
    // The first keystroke the window ever took, which finds nothing of an earlier search made.
    static std::optional<double> first;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        window.workspace().setSearch(typed[next++ % typed.size()]);
        window.draw();
        each.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        if (!first)
            first = each.back();
    }
    window.workspace().setSearch("");
    window.draw();
    std::sort(each.begin(), each.end());
    state.counters["median ms"] = each[each.size() / 2];
    state.counters["p90 ms"] = each[each.size() * 9 / 10];
    state.counters["first ms"] = *first;
}

void BM_MainWindowFilterSwitch(benchmark::State& state) {
    ComposedWindow& window = shownWindow();
    bool flip = false;
    for (auto _ : state) {
        window.workspace().setFilter((flip = !flip) ? orvel::WorkspaceFilter::untranslated
                                                    : orvel::WorkspaceFilter::all);
        window.draw();
    }
    window.workspace().setFilter(orvel::WorkspaceFilter::all);
    window.draw();
}

// One batch of a run (25 strings, as the run sends them) lands: merged and drawn, and saved and published
// with the others of its two seconds.
void BM_MainWindowMergedBatch(benchmark::State& state) {
    ComposedWindow& window = shownWindow();
    orvel::Workspace& workspace = window.workspace();
    const std::vector<orvel::SourceString>& strings = workspace.strings();
    std::size_t next = 0;
    int round = 0;
    for (auto _ : state) {
        orvel::Workspace::Translations batch;
        while (batch.size() < 25) {
            const orvel::SourceString& string = strings[next++ % strings.size()];
            if (!string.translate)
                continue;
            orvel::StringTranslation translation;
            translation.text = "Runde " + std::to_string(round) + " " + string.text;
            translation.source = string.text;
            batch.emplace(string.id(), std::move(translation));
        }
        ++round;
        workspace.applyBatch(batch, orvel::TranslationJob::Progress{}, "de");
        window.draw();
    }
    orvel::bench::settle();
}

// A run moves on by one batch: the footer's Translate count and bar follow the progress. What the main
// thread does for it (the footer's layout, and what that shows and hides) and the footer drawn again;
// the rest of the window has nothing new to draw.
void BM_MainWindowRunProgress(benchmark::State& state) {
    ComposedWindow& window = shownWindow();
    orvel::Workspace& workspace = window.workspace();
    auto* footer = window.window.findChild<orvel::StepsFooterBar*>(QStringLiteral("stepsFooter"));
    QImage image(footer->size(), QImage::Format_ARGB32_Premultiplied);
    const int total = workspace.translatableCount();
    int done = 0;
    workspace.setTranslating(true);
    window.draw();
    for (auto _ : state) {
        done = (done + 25) % total;
        workspace.setProgress(orvel::TranslationJob::Progress{.done = done, .total = total, .failed = 0});
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        footer->render(&image);
    }
    workspace.setTranslating(false);
    workspace.setProgress(std::nullopt);
    window.draw();
}

// The window's main thread, seen from a timer that wants to fire every 10 ms: the longest wait between
// two of its ticks is the longest the person waits for the window to answer a click.
class StallWatch {
  public:
    StallWatch() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestEnded = now;
            }
            m_last = now;
        });
        m_clock.start();
        m_timer.start();
    }
    qint64 longestMilliseconds() const { return m_longest; }
    // When the longest wait ended, from the watch's start: where in the run to look.
    double longestEndedSeconds() const { return static_cast<double>(m_longestEnded) / 1000; }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestEnded = 0;
};

// What the process holds, read every 10 ms while the window takes its events: when it held the most,
// from the watch's start, is where in the run to look for what makes its peak, and how much of it the
// allocator had handed out then (the rest is freed memory it had not handed back).
class PeakWatch {
  public:
    PeakWatch() {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (const double resident = orvel::bench::residentMegabytes(); resident > m_most) {
                m_most = resident;
                m_at = m_clock.elapsed();
                m_heap = orvel::bench::heapMegabytes();
            }
        });
        m_clock.start();
        m_timer.start();
    }
    double mostAtSeconds() const { return static_cast<double>(m_at) / 1000; }
    double heapAtMostMegabytes() const { return m_heap; }

  private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_most = 0;
    qint64 m_at = 0;
    double m_heap = 0;
};

// How many requests the slow model answers at once: the program's concurrency.
constexpr int modelLanes = 2;

// What the slow model was asked during a measure: the key-term requests, the batches, and every request,
// re-asks included (a run whose answers pass the checks asks once a batch), and when the first request and
// the first batch arrived: how long the program worked before it asked.
struct ModelRequests {
    using Clock = std::chrono::steady_clock;
    std::atomic<int> terms = 0;
    std::atomic<int> all = 0;
    std::atomic<int> batches = 0;
    std::atomic<Clock::rep> firstAt = 0;
    std::atomic<Clock::rep> firstBatchAt = 0;
    void reset() {
        terms = 0;
        all = 0;
        batches = 0;
        firstAt = 0;
        firstBatchAt = 0;
        std::lock_guard lock(lanes);
        inFlight = 0;
        lastChange = {};
        idleLanes = {};
        lastAnswer = {};
    }
    // How long the model's lanes stood idle between the first request and the last answer (the
    // program's own time between an answer and the next request, one lane idle while the key-term
    // requests go one after the other), and when the last answer went.
    std::mutex lanes;
    int inFlight = 0;
    Clock::time_point lastChange{};
    Clock::duration idleLanes{0};
    Clock::time_point lastAnswer{};
    void laneChange(int by) {
        std::lock_guard lock(lanes);
        const Clock::time_point now = Clock::now();
        if (lastChange != Clock::time_point{})
            idleLanes += (modelLanes - std::min(inFlight, modelLanes)) * (now - lastChange);
        lastChange = now;
        inFlight += by;
        if (by < 0)
            lastAnswer = now;
    }
    void arrived(bool batch) {
        const Clock::rep now = Clock::now().time_since_epoch().count();
        Clock::rep none = 0;
        firstAt.compare_exchange_strong(none, now);
        none = 0;
        if (batch)
            firstBatchAt.compare_exchange_strong(none, now);
    }
};

// The large app's model is the loopback one, answering after `answerTime`, batches of 25, two at a time;
// the references are none (they would be downloaded), the key terms are chosen by the model like any
// other request.
void answerWithASlowModel(WindowHome& shared, orvel::testing::LoopbackServer& server,
                          std::chrono::milliseconds answerTime, ModelRequests& requests) {
    server.respond([answerTime, &requests](const orvel::testing::RecordedRequest& request) {
        ++requests.all;
        requests.laneChange(1);
        const orvel::bench::ModelQuestion question(request);
        requests.arrived(!question.terms);
        if (question.terms)
            ++requests.terms;
        else if (!question.reasks())
            ++requests.batches;
        auto reply = orvel::bench::answerAfter(question, answerTime);
        requests.laneChange(-1);
        return reply;
    });
    orvel::TranslationUpdater::Pipeline live = orvel::TranslationUpdater::Pipeline::live();
    live.appleReference = [](const std::string&) { return std::nullopt; };
    live.softwareReference = [](const std::string&, const std::stop_token&) { return std::nullopt; };
    shared.engine.live = live;
    shared.preferences.setEndpoint(server.url("/v1"));
    shared.preferences.setModel("bench");
    shared.preferences.setJsonMode(true);
    shared.preferences.setConcurrency(modelLanes);
    shared.preferences.setBatchSize(25);
    // Each batch once, as the measurements of the run were made: no second request to review it.
    shared.preferences.setReview(false);
    shared.preferences.setAutoUpdate(false);
}

// Lets the window take events until the run has ended as the person meets it: its last write made, the
// changes compared and the problems checked and counted.
void waitUntilTheRunHasSettled(orvel::Workspace& workspace) {
    while (workspace.translating() || !workspace.problemsReady() || !orvel::backgroundSettled())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// What this process holds before a window is made, beyond what the application would: the generated app
// and its project, the model's server. Taken from every figure of memory, so that they are the window's as
// the application has it (its libraries, fonts and style included). Sound only for the first window of a
// process: what earlier measures left (pages the allocator kept) would soak up a later run's allocations,
// so the measures of a whole run each have a process of their own (measuredInAProcessOfItsOwn).
double harnessMegabytes() {
    orvel::FreedMemory::release();
    return orvel::bench::heapMegabytes();
}

// Runs the benchmark `name` (its family and arguments) in a process of its own, this program started
// again for it alone, and reports its counters as this one's; false in that process itself, which
// measures. The time reported is the other process's whole life, its start included.
bool measuredInAProcessOfItsOwn(benchmark::State& state, const std::string& name) {
    if (qEnvironmentVariableIsSet("ORVEL_BENCH_ALONE"))
        return false;
    for (auto _ : state) {
        QProcess alone;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ORVEL_BENCH_ALONE", "1");
        alone.setProcessEnvironment(environment);
        alone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        alone.start(QString::fromStdString(fs::read_symlink("/proc/self/exe").string()),
                    {QString::fromStdString("--benchmark_filter=^" + name + "/"), "--benchmark_format=json"});
        if (!alone.waitForFinished(-1) || alone.exitCode() != 0) {
            state.SkipWithError("The benchmark's own process failed.");
            return true;
        }
        const orvel::json::Json report =
            orvel::json::Json::parse(alone.readAllStandardOutput().toStdString(), nullptr, false);
        if (report.is_discarded() || !report.contains("benchmarks") || report["benchmarks"].empty()) {
            state.SkipWithError("The benchmark's own process reported nothing.");
            return true;
        }
        const orvel::json::Json& measured = report["benchmarks"].front();
        if (measured.value("error_occurred", false)) {
            state.SkipWithError(measured.value("error_message", std::string("failed")).c_str());
            return true;
        }
        static const std::set<std::string> timings{
            "iterations",       "real_time", "cpu_time",     "repetitions",
            "repetition_index", "threads",   "family_index", "per_family_instance_index"};
        for (const auto& [field, value] : measured.items())
            if (value.is_number() && !timings.contains(field))
                state.counters[field] = value.get<double>();
    }
    return true;
}

// The family and its first `arguments` arguments of a whole-run benchmark, as a filter names it.
std::string runName(const char* family, const benchmark::State& state, int arguments = 3) {
    std::string name = family;
    for (int argument = 0; argument < arguments; ++argument)
        name += "/" + std::to_string(state.range(argument));
    return name;
}

// The bytes this process has handed to the system's write calls so far, in megabytes.
double writtenMegabytes() {
    std::ifstream io("/proc/self/io");
    std::string field;
    double bytes = 0;
    while (io >> field >> bytes)
        if (field == "wchar:")
            return bytes / (1024 * 1024);
    return 0;
}

// An app bundle of the home whose process starts, and quits, every `every` while the measure lasts: as
// other programs do on a desktop, each start or quit makes the library look at the apps and count their
// pending updates again.
class AppStartsAndQuits {
  public:
    AppStartsAndQuits(const fs::path& home, std::chrono::seconds every) {
        if (every.count() == 0)
            return;
        const fs::path executable = home / "Applications" / "Other.app" / "Contents" / "MacOS" / "Other";
        fs::create_directories(executable.parent_path());
        fs::copy_file("/bin/sleep", executable, fs::copy_options::overwrite_existing);
        m_timer.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(every));
        QObject::connect(&m_timer, &QTimer::timeout, [this, executable] {
            if (m_process.state() != QProcess::NotRunning) {
                m_process.kill();
                m_process.waitForFinished(5000);
            } else {
                m_process.start(QString::fromStdString(executable.string()), {"600"});
                m_process.waitForStarted(5000);
            }
            ++changes;
        });
        m_timer.start();
    }
    ~AppStartsAndQuits() {
        m_timer.stop();
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    int changes = 0;

  private:
    QTimer m_timer;
    QProcess m_process;
};

// What a whole run from the window is measured by: its time against the latency bound (the batches the
// run sent, one after the other at the model's concurrency, and the key-term requests before them), the
// longest the window left the person waiting meanwhile, the peak memory against the settled window's,
// both as the application holds them, and the cores it kept busy.
struct RunMeasure {
    explicit RunMeasure(double harness) : harness(harness) {
        // The window at rest, as the person sees it before the click: by then the program has handed back
        // the pages its load freed (the background's settled work), which it may not have done yet here.
        orvel::FreedMemory::release();
        settled = orvel::bench::residentMegabytes() - harness;
        orvel::bench::resetPeak();
        processor = orvel::bench::processorSeconds();
        written = writtenMegabytes();
        clock.start();
        started = ModelRequests::Clock::now();
    }
    // `projectFile` is the project the run wrote, whose final size its bytes written are counted in.
    void report(benchmark::State& state, std::chrono::milliseconds answerTime, const ModelRequests& requests,
                const fs::path& projectFile) {
        const double ran = static_cast<double>(clock.elapsed()) / 1000;
        const int batches = requests.batches.load();
        const double bound = std::chrono::duration<double>(answerTime).count() *
                             ((batches + modelLanes - 1) / modelLanes + requests.terms);
        const double peak = orvel::bench::peakMegabytes() - harness;
        state.counters["bound s"] = bound;
        state.counters["batches"] = batches;
        state.counters["requests"] = requests.all.load();
        state.counters["run / bound"] = ran / bound;
        // The program's own work from the click to its first request, and until the first batch went
        // out, the key-term requests included.
        const auto sinceStart = [this](ModelRequests::Clock::rep at) {
            return std::chrono::duration<double, std::milli>(
                       ModelRequests::Clock::time_point(ModelRequests::Clock::duration(at)) - started)
                .count();
        };
        state.counters["first request ms"] = sinceStart(requests.firstAt.load());
        state.counters["first batch ms"] = sinceStart(requests.firstBatchAt.load());
        state.counters["idle lanes s"] = std::chrono::duration<double>(requests.idleLanes).count();
        state.counters["after last answer ms"] =
            std::chrono::duration<double, std::milli>(ModelRequests::Clock::now() - requests.lastAnswer)
                .count();
        state.counters["longest wait ms"] = static_cast<double>(watch.longestMilliseconds());
        state.counters["longest wait at s"] = watch.longestEndedSeconds();
        state.counters["harness MB"] = harness;
        state.counters["settled MB"] = settled;
        state.counters["peak MB"] = peak;
        state.counters["peak / settled"] = peak / settled;
        state.counters["peak at s"] = peaks.mostAtSeconds();
        state.counters["heap at peak MB"] = peaks.heapAtMostMegabytes() - harness;
        const double busy = orvel::bench::processorSeconds() - processor;
        state.counters["cores"] = busy / ran;
        // What the run cost the program apart from the model, per batch it sent: it must not grow with
        // the app.
        state.counters["cpu ms / batch"] = batches ? busy * 1000 / batches : 0;
        // Every byte the run handed to the disk (project file, overlay tables, their records), against
        // the project file it left: whole-file writes that come as often as batches make this grow with
        // the app's size.
        std::error_code error;
        const double file = static_cast<double>(fs::file_size(projectFile, error)) / (1024 * 1024);
        state.counters["written MB"] = writtenMegabytes() - written;
        state.counters["written / file"] = error || file == 0 ? 0 : (writtenMegabytes() - written) / file;
    }

    double harness = 0;
    double settled = 0;
    double processor = 0;
    double written = 0;
    QElapsedTimer clock;
    ModelRequests::Clock::time_point started;
    StallWatch watch;
    PeakWatch peaks;
};

// The home with its app as large as the benchmark's second argument and the slow model answering after
// the first argument's milliseconds, until the measure ends.
struct SlowModelHome {
    explicit SlowModelHome(const benchmark::State& state)
        : answerTime(state.range(0)), home(::home()),
          generated(generatedApp(static_cast<int>(state.range(1)))) {
        answerWithASlowModel(home, server, answerTime, requests);
        home.engine.strings = generated.strings;
    }
    ~SlowModelHome() {
        home.engine.live.reset();
        orvel::bench::GeneratedApp whole = generatedApp();
        home.engine.strings = std::move(whole.strings);
        whole.project.save(home.engine.app);
    }
    const std::chrono::milliseconds answerTime;
    ModelRequests requests;
    orvel::testing::LoopbackServer server;
    WindowHome& home;
    const orvel::bench::GeneratedApp generated;
};

// Quit `into` a run that `start` begins in a new window over `project`: how long until the window has
// stopped the run and written what it holds. False when the run had ended before.
bool quitDuringARun(benchmark::State& state, WindowHome& shared, const orvel::TranslationProject& project,
                    std::chrono::milliseconds into, const std::function<void(ComposedWindow&)>& start) {
    project.save(shared.engine.app);
    auto window = std::make_unique<ComposedWindow>(shared);
    start(*window);
    QElapsedTimer running;
    running.start();
    // The stall watch's ticks wake the loop while the run goes.
    StallWatch ticks;
    while (running.elapsed() < into.count())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (!window->workspace().translating()) {
        state.SkipWithError("The run to quit during was not running.");
        return false;
    }
    QElapsedTimer quitting;
    quitting.start();
    window->library.quit();
    state.counters["quit ms"] = static_cast<double>(quitting.elapsed());
    // What the program's end spends after the quit: the window and its workspace taken down.
    QElapsedTimer takingDown;
    takingDown.start();
    window.reset();
    state.counters["teardown ms"] = static_cast<double>(takingDown.elapsed());
    orvel::bench::settle();
    return true;
}

// A whole "Translate" of the large app's untranslated strings from the composed window, against the slow
// model answering each request after the first argument's milliseconds, the app as large as the second:
// from the click to the run settled, key terms and the end's checks included. Then Quit during a second
// run: how long until the window has stopped the run and written what it holds.
void BM_MainWindowRunAgainstASlowModel(benchmark::State& state) {
    if (measuredInAProcessOfItsOwn(state, runName("BM_MainWindowRunAgainstASlowModel", state)))
        return;
    SlowModelHome model(state);
    WindowHome& shared = model.home;
    const orvel::bench::GeneratedApp& generated = model.generated;
    for (auto _ : state) {
        state.PauseTiming();
        generated.project.save(shared.engine.app);
        const double harness = harnessMegabytes();
        auto window = std::make_unique<ComposedWindow>(shared);
        orvel::Workspace& workspace = window->workspace();
        model.requests.reset();
        state.ResumeTiming();

        RunMeasure measure(harness);
        AppStartsAndQuits others(shared.home, std::chrono::seconds(state.range(2)));
        workspace.translate(false);
        waitUntilTheRunHasSettled(workspace);
        measure.report(state, model.answerTime, model.requests,
                       orvel::TranslationProject::fileURL(shared.engine.app, "de"));
        state.counters["app starts and quits"] = others.changes;
        if (workspace.project()->translations.size() == generated.project.translations.size()) {
            state.SkipWithError("The run translated nothing.");
            break;
        }

        state.PauseTiming();
        window.reset();
        const bool quit = quitDuringARun(state, shared, generated.project, std::chrono::seconds(5),
                                         [](ComposedWindow& again) { again.workspace().translate(false); });
        state.ResumeTiming();
        if (!quit)
            break;
    }
}

// The large app after an update: its project recorded the English of every string, `reworded` of its
// translations were made from English the app has changed since, and `added` strings are new.
orvel::TranslationProject updatedProject(const orvel::bench::GeneratedApp& generated, int reworded,
                                         int added) {
    orvel::TranslationProject project = generated.project;
    project.recordSource(generated.strings, "1.0");
    for (const orvel::SourceString& string : generated.strings) {
        if (!string.translate)
            continue;
        const auto found = project.translations.find(string.id());
        if (found != project.translations.end() && reworded > 0) {
            found->second.source = "before the update " + string.text;
            --reworded;
        } else if (found == project.translations.end() && added > 0) {
            project.sourceText->erase(string.id());
            --added;
        }
    }
    return project;
}

// What the person has chosen in the table while Translate Changes goes.
enum class Chosen { nothing, everyRow, everyChangedRow };

void choose(ComposedWindow& window, Chosen chosen) {
    if (chosen == Chosen::everyChangedRow)
        window.workspace().setFilter(orvel::WorkspaceFilter::changed);
    if (chosen != Chosen::nothing) {
        window.window.findChild<orvel::StringsTable*>(QStringLiteral("stringsTable"))->selectAll();
        orvel::bench::settle();
    }
}

// "Translate Changes" from the composed window after an update of the large app that reworded one in 20
// of its strings and added one in 113 (2,500 and 442 at 50,000: 2,942 to translate), against the slow
// model, the app as large as the second argument, with what the fourth argument chooses in the table
// (Chosen): from the click to the update settled, key terms and the end's checks included. Then Quit
// during a second update with the same rows chosen.
void BM_MainWindowTranslateChangesAgainstASlowModel(benchmark::State& state) {
    if (measuredInAProcessOfItsOwn(state,
                                   runName("BM_MainWindowTranslateChangesAgainstASlowModel", state, 4)))
        return;
    SlowModelHome model(state);
    WindowHome& shared = model.home;
    const int count = static_cast<int>(model.generated.strings.size());
    const orvel::TranslationProject updated = updatedProject(model.generated, count / 20, count / 113);
    for (auto _ : state) {
        state.PauseTiming();
        updated.save(shared.engine.app);
        const double harness = harnessMegabytes();
        auto window = std::make_unique<ComposedWindow>(shared);
        orvel::Workspace& workspace = window->workspace();
        const int changed = static_cast<int>(workspace.changes().toTranslate().size());
        const auto chosen = static_cast<Chosen>(state.range(3));
        choose(*window, chosen);
        model.requests.reset();
        state.ResumeTiming();

        RunMeasure measure(harness);
        AppStartsAndQuits others(shared.home, std::chrono::seconds(state.range(2)));
        workspace.updateTranslations();
        waitUntilTheRunHasSettled(workspace);
        measure.report(state, model.answerTime, model.requests,
                       orvel::TranslationProject::fileURL(shared.engine.app, "de"));
        state.counters["app starts and quits"] = others.changes;
        state.counters["changes"] = changed;
        state.counters["left after"] = static_cast<double>(workspace.changes().toTranslate().size());
        if (changed == 0 || workspace.progress()) {
            state.SkipWithError("There was no update to measure.");
            break;
        }
        state.PauseTiming();
        window.reset();
        orvel::bench::settle();
        // Quit while the update goes, what is chosen still chosen: a run at 20,000 strings is over in about
        // six seconds.
        const bool quit =
            quitDuringARun(state, shared, updated, std::chrono::seconds(3), [chosen](ComposedWindow& again) {
                choose(again, chosen);
                again.workspace().updateTranslations();
            });
        state.ResumeTiming();
        if (!quit)
            break;
    }
}

} // namespace

// Each start reads the whole app again; a handful of them gives a steady figure.
BENCHMARK(BM_MainWindowStartToSettled)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MainWindowFilterKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowFilterSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainWindowMergedBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_MainWindowRunProgress)->Unit(benchmark::kMicrosecond)->UseRealTime();
// One run of about a thousand batches at 50,000 strings: the answer time of the measurements,
// 200 ms; and the same at 20,000 strings, where the memory a run needs beside the window shows whether
// it grows faster than the window. The third argument starts or quits another app's process every that
// many seconds during the run (0: none), as a desktop does; at 100,000 strings with it too. Last, a model
// five times slower at 50,000 strings: a run five times as long must not write five times the bytes.
BENCHMARK(BM_MainWindowRunAgainstASlowModel)
    ->Args({200, orvel::bench::stringCount, 0})
    ->Args({200, 20'000, 0})
    ->Args({200, orvel::bench::stringCount, 15})
    ->Args({200, 20'000, 15})
    ->Args({200, 100'000, 15})
    ->Args({1000, orvel::bench::stringCount, 15})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
// The update the issue measured: 2,942 changed strings at the same answer time; and its share of an app
// of 20,000 strings.
// Also at 100,000 strings; then with every row of the table chosen (50,000), and every row of the
// "Changed" list (20,000, 50,000, 100,000): what the person chooses must not slow the update, nor make
// its cost per batch grow with the app.
BENCHMARK(BM_MainWindowTranslateChangesAgainstASlowModel)
    ->Args({200, orvel::bench::stringCount, 0, 0})
    ->Args({200, 20'000, 0, 0})
    ->Args({200, orvel::bench::stringCount, 15, 0})
    ->Args({200, 100'000, 0, 0})
    ->Args({200, orvel::bench::stringCount, 0, 1})
    ->Args({200, 20'000, 0, 2})
    ->Args({200, orvel::bench::stringCount, 0, 2})
    ->Args({200, 100'000, 0, 2})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
