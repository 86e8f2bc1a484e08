/*
 * Checks the model settings form by building it over a scratch preferences store and a set of
 * injected services: a scripted Apple status, a background runner that can hold work back, a timer
 * list fired by hand, and a connection test that records what it was given. Each test builds a
 * fresh view, drives it with picks, clicks and keys, and reads widgets back by their object names.
 * Work that is held back runs only when runWork is called. A test can therefore change the model
 * between the click and the answer, and then check that a dropped test shows nothing.
 */
#include "Orvel/views/ModelSettingsView.h"

#include "Orvel/state/Background.h"
#include "Orvel/state/MemorySecretStore.h"
#include "Orvel/state/ModelPreferences.h"
#include "Orvel/views/AppleBackendStatus.h"
#include "Orvel/views/CapsuleLabel.h"
#include "Orvel/views/ClampedLabel.h"
#include "Orvel/views/ConnectionTest.h"
#include "tests/Orvel/state/ProcessUntil.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <mutex>

namespace orvel {
namespace {

using AppleModels::Kind;
using testing::processUntil;

// The reason that marks ChatGPT as missing its shortcut; the view shows the install button for
// this reason and for no other.
const std::string shortcutMissing = "needs the " + std::string(AppleModels::shortcutName) + " shortcut";

// Scripted answers about the Apple back-ends: a fixed reason per kind, and for ChatGPT a queue of
// reasons that the checks take one by one (the last one stays).
class ScriptedAppleStatus : public AppleBackendStatus {
  public:
    // Any kind other than onDevice reads the ChatGPT queue, so the tests always leave at least one
    // entry in it. For example, {a, b} answers a, then b, then b for every later check.
    std::optional<std::string> availability(Kind kind) override {
        std::lock_guard lock(m_mutex);
        if (kind == Kind::onDevice)
            return onDevice;
        std::optional<std::string> reason = chatGPT.front();
        if (chatGPT.size() > 1)
            chatGPT.pop_front();
        return reason;
    }
    // Only counts calls; the install test expects one forget per check fired.
    void forgetShortcutCache() override {
        std::lock_guard lock(m_mutex);
        ++forgets;
    }
    // An empty path stands for "no shortcut shipped"; the install button then opens nothing and
    // schedules no checks.
    std::optional<std::filesystem::path> shortcutFile() const override { return file; }
    // Records the path instead of opening it, so a test can count the opens.
    void openFile(const std::filesystem::path& path) override {
        std::lock_guard lock(m_mutex);
        opened.push_back(path);
    }

    // The defaults leave both back-ends unusable, with ChatGPT missing its shortcut, so the
    // install button shows unless a test says otherwise.
    std::optional<std::string> onDevice = "needs macOS 26 or later";
    std::deque<std::optional<std::string>> chatGPT{shortcutMissing};
    std::optional<std::filesystem::path> file = "/app/Resources/shortcut.shortcut";
    int forgets = 0;
    std::vector<std::filesystem::path> opened;

  private:
    std::mutex m_mutex;
};

class ModelSettingsViewTests : public ::testing::Test {
  protected:
    // A timer the view asked for. The context is a QPointer, so fireTimers can skip a timer whose
    // context object has been destroyed.
    struct Timer {
        std::chrono::milliseconds delay;
        QPointer<QObject> context;
        std::function<void()> fire;
    };

    // Wires each service to fixture state, so a test can hold work back, fire timers, and read
    // what was tested.
    ModelSettingsView::Services services() {
        return ModelSettingsView::Services{
            .apple = m_apple,
            .background =
                [this](QObject*, std::function<std::function<void()>()> work) {
                    // Background work returns an optional follow-up, which runs straight after on
                    // the same thread; in the real runner that would be the hand-back step.
                    auto run = [work = std::move(work)] {
                        if (std::function<void()> next = work())
                            next();
                    };
                    // When deferring, the work waits in m_work until runWork, which keeps a test
                    // "running" for as long as the case needs.
                    if (m_deferWork)
                        m_work.push_back(std::move(run));
                    else
                        run();
                },
            .after =
                [this](std::chrono::milliseconds delay, QObject* context, std::function<void()> fire) {
                    // No clock runs. Timers only queue up until fireTimers drains them.
                    m_timers.push_back({delay, context, std::move(fire)});
                },
            .testConnection = [this](const ModelSettings& settings,
                                     std::stop_token) -> std::optional<std::string> {
                // Each call records the settings it was given. A nullopt from m_testError counts
                // as a successful connection and shows connectedPill; a string becomes the error
                // text.
                m_tested.push_back(settings);
                return m_testError;
            },
        };
    }

    // The view is shown so that isVisibleTo gives real answers and the form loads the key as it
    // appears.
    std::unique_ptr<ModelSettingsView> makeView(ModelSettingsView::Services with) {
        auto view = std::make_unique<ModelSettingsView>(m_prefs, std::move(with));
        view->show();
        return view;
    }
    std::unique_ptr<ModelSettingsView> makeView() { return makeView(services()); }

    // Fires the timers that come due, one after the other, as a clock would; returns how many fired.
    int fireTimers() {
        int fired = 0;
        while (!m_timers.empty()) {
            Timer timer = std::move(m_timers.front());
            m_timers.pop_front();
            // Every timer the view schedules is expected at two seconds. A timer whose fire
            // schedules another is appended and fired in the same loop, so a watch of 30 checks
            // drains in one call and returns 30.
            EXPECT_EQ(timer.delay, std::chrono::milliseconds(2000));
            // A timer whose context is gone still counts as fired, but its callback is not run.
            if (timer.context)
                timer.fire();
            ++fired;
        }
        return fired;
    }

    void runWork() {
        // The queue is moved out first, so work queued while these run waits for the next runWork.
        // The clear puts the moved-from vector back into a known empty state.
        std::vector<std::function<void()>> work = std::move(m_work);
        m_work.clear();
        for (auto& run : work)
            run();
    }

    void pick(ModelSettingsView& view, const QString& providerName) {
        auto* picker = view.findChild<QComboBox*>("providerPicker");
        // Providers are found by their item data, not by display position; a missing name fails
        // the case.
        const int row = picker->findData(providerName);
        ASSERT_GE(row, 0) << providerName.toStdString();
        picker->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, and the form reacts to that signal as a user's
        // choice, so it is emitted by hand.
        emit picker->activated(row);
    }

    // The test with the background work held back until it is run here.
    void testAndWaitDeferred(ModelSettingsView& view) {
        QTest::mouseClick(view.findChild<QPushButton*>("testConnectionButton"), Qt::LeftButton);
        // The click reaches the view through events, so the test waits until the test work has
        // been queued.
        ASSERT_TRUE(processUntil([&] { return !m_work.empty(); }));
        runWork();
        ASSERT_FALSE(view.isTesting());
    }

    void testAndWait(ModelSettingsView& view) {
        QTest::mouseClick(view.findChild<QPushButton*>("testConnectionButton"), Qt::LeftButton);
        // With work running inline, the test finishes during the click's handling; the wait only
        // drains the events around it.
        ASSERT_TRUE(processUntil([&] { return !view.isTesting(); }));
    }

    static bool shown(const ModelSettingsView& view, const char* name) {
        const QWidget* widget = view.findChild<QWidget*>(name);
        // A missing widget counts as hidden. Visibility is judged against the form, not the
        // screen.
        return widget && widget->isVisibleTo(&view);
    }
    static QString pill(const ModelSettingsView& view) {
        return view.findChild<CapsuleLabel*>("statusPill")->text();
    }
    static QString errorText(const ModelSettingsView& view) {
        // A hidden error label reads as empty, so stale text left in it does not count.
        return shown(view, "testError") ? view.findChild<ClampedLabel*>("testError")->fullText() : QString();
    }

    testing::ScratchFolder m_scratch;
    std::shared_ptr<MemorySecretStore> m_secrets = std::make_shared<MemorySecretStore>();
    // The third argument is a lookup that answers nothing for every name.
    ModelPreferences m_prefs{*DefaultsStore::open("org.orvel.Orvel", m_scratch.path()), m_secrets,
                             [](const std::string&) -> std::optional<std::string> { return std::nullopt; }};
    std::shared_ptr<ScriptedAppleStatus> m_apple = std::make_shared<ScriptedAppleStatus>();
    // False runs background work inline. Tests that set it to true put it back before they end.
    bool m_deferWork = false;
    std::vector<std::function<void()>> m_work;
    std::deque<Timer> m_timers;
    std::optional<std::string> m_testError;
    std::vector<ModelSettings> m_tested;
};

// Each case builds the view on an HTTP endpoint and only then switches it, so the rows must follow
// a preference change made after construction. The cases show that the endpoint's kind is read
// regardless of case and surrounding whitespace.
TEST_F(ModelSettingsViewTests, TheEndpointsKindDecidesTheRowsAndTheStatus) {
    struct Case {
        const char* name;
        std::string endpoint;
        std::optional<std::string> onDevice, chatGPT;
        bool status;
        QString pill;
        bool installButton;
    };
    const std::vector<Case> cases{
        {"on-device, odd case and blanks",
         " Apple:On-Device ",
         "needs macOS 26 or later",
         {},
         true,
         "needs macOS 26 or later",
         false},
        {"on-device, unknown reason as it stands",
         "apple:on-device",
         "the moon is full",
         {},
         true,
         "the moon is full",
         false},
        {"on-device usable", "apple:on-device", std::nullopt, {}, true, "Available", false},
        {"ChatGPT without its shortcut",
         "\napple:ChatGPT",
         {},
         shortcutMissing,
         true,
         QString::fromStdString(shortcutMissing),
         true},
        {"ChatGPT usable", "apple:chatgpt", {}, std::nullopt, true, "Available", false},
        {"HTTP", "https://api.openai.com/v1", {}, {}, false, {}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_apple->onDevice = row.onDevice;
        // A single-entry queue gives every ChatGPT check the same reason.
        m_apple->chatGPT = {row.chatGPT};
        m_prefs.setEndpoint("https://example.com/v1");
        auto view = makeView();
        m_prefs.setEndpoint(row.endpoint);
        // The status row and the four HTTP fields are shown for exactly opposite cases.
        EXPECT_EQ(shown(*view, "statusRow"), row.status);
        for (const char* field : {"endpointField", "apiKeyField", "modelField", "reasoningPicker"})
            EXPECT_EQ(shown(*view, field), !row.status) << field;
        EXPECT_TRUE(shown(*view, "testConnectionButton"));
        if (row.status) {
            EXPECT_EQ(pill(*view), row.pill);
        }
        EXPECT_EQ(shown(*view, "installShortcutButton"), row.installButton);
        // The width stays fixed whichever rows are shown.
        EXPECT_EQ(view->width(), ModelSettingsView::formWidth);
    }
}

// Without a keyring the key typed serves only this session: the form says so under the key field, and
// says nothing while a keyring keeps the key.
TEST_F(ModelSettingsViewTests, TheKeyFieldTellsWhenNoKeyringKeepsTheKey) {
    struct Case {
        const char* name;
        std::string endpoint;
        bool keyring;
        // Typed once the form shows, with the keyring back.
        std::string typedLater;
        bool noteFirst, noteLater;
    };
    const std::vector<Case> cases{
        {"a keyring that is there", "https://api.example.com/v1", true, "", false, false},
        {"no keyring", "https://api.example.com/v1", false, "", true, true},
        {"no keyring, an Apple back-end without a key field", "apple:chatgpt", false, "", false, false},
        {"the keyring comes back and keeps the key typed", "https://api.example.com/v1", false, "key", true,
         false},
    };
    // The key load goes through the shared background queue rather than the fixture's runner, so
    // settle waits for it and then drains the events that deliver its result.
    const auto settle = [] {
        ASSERT_TRUE(waitForBackgroundWork(std::chrono::seconds(10)));
        QCoreApplication::processEvents();
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // An unreachable message makes the secret store fail, as a session without a keyring
        // would.
        m_secrets->setUnreachable(
            row.keyring ? std::nullopt : std::optional<std::string>("no keyring runs in this session."));
        m_prefs.setEndpoint(row.endpoint);
        auto view = makeView();
        // The form loads the key when shown.
        settle();
        EXPECT_EQ(shown(*view, "apiKeyNote"), row.noteFirst);
        if (row.noteFirst) {
            const QString note = view->findChild<QLabel*>("apiKeyNote")->text();
            EXPECT_TRUE(note.contains("until Orvel quits")) << note.toStdString();
            EXPECT_TRUE(note.contains("ORVEL_API_KEY")) << note.toStdString();
        }
        if (!row.typedLater.empty()) {
            // With the keyring back, typing a key stores it there and the note must go.
            m_secrets->setUnreachable(std::nullopt);
            auto* field = view->findChild<QLineEdit*>("apiKeyField");
            QTest::keyClicks(field, QString::fromStdString(row.typedLater));
            settle();
        }
        EXPECT_EQ(shown(*view, "apiKeyNote"), row.noteLater);
        EXPECT_EQ(view->width(), ModelSettingsView::formWidth);
        // The next case starts from a keyring that reads, with no key.
        m_secrets->setUnreachable(std::nullopt);
        // The key is cleared and the endpoint moved, and then the key is reloaded, so no state
        // from this case leaks into the next view.
        m_prefs.setApiKey("");
        m_prefs.setEndpoint("https://other.example/v1");
        m_prefs.loadKey();
        settle();
    }
}

// Each case first reaches a connected state with a successful test, so that the second pick is
// shown to clear it.
TEST_F(ModelSettingsViewTests, PickingAProviderAppliesPresetsKeepsFieldsForCustomAndClearsTheResult) {
    struct Case {
        const char* name;
        QString first;
        QString then;
        std::string provider, endpoint, model;
        bool status;
    };
    const std::vector<Case> cases{
        {"Custom after HTTP", "OpenAI", "Custom", "Custom", "https://api.openai.com/v1", "gpt-5-mini", false},
        // The Apple endpoints have no fields: "Custom" starts empty, so that a server can be entered.
        {"Custom after on-device", "Apple Intelligence, on this Mac", "Custom", "Custom", "", "", false},
        {"Custom after ChatGPT", "ChatGPT through Apple Intelligence", "Custom", "Custom", "", "", false},
        {"preset after Custom", "Custom", "Ollama", "Ollama", "http://localhost:11434/v1", "qwen3:14b",
         false},
        {"the same preset again", "OpenAI", "OpenAI", "OpenAI", "https://api.openai.com/v1", "gpt-5-mini",
         false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        auto view = makeView();
        pick(*view, row.first);
        // m_testError is nullopt here, so the test succeeds and the pill is expected.
        testAndWait(*view);
        ASSERT_TRUE(shown(*view, "connectedPill"));
        pick(*view, row.then);
        EXPECT_EQ(m_prefs.provider(), row.provider);
        EXPECT_EQ(m_prefs.endpoint(), row.endpoint);
        EXPECT_EQ(m_prefs.model(), row.model);
        EXPECT_EQ(shown(*view, "statusRow"), row.status);
        EXPECT_FALSE(shown(*view, "connectedPill"));
        EXPECT_EQ(view->findChild<QComboBox*>("providerPicker")->currentData().toString().toStdString(),
                  row.provider);
        // The fields are compared only when the form shows them; Apple back-ends hide them.
        if (!row.status) {
            EXPECT_EQ(view->findChild<QLineEdit*>("endpointField")->text().toStdString(), row.endpoint);
            EXPECT_EQ(view->findChild<QLineEdit*>("modelField")->text().toStdString(), row.model);
        }
    }
}

// Uses the real connection test against a loopback server, so the request body and the error texts
// are the real ones.
TEST_F(ModelSettingsViewTests, TestsTheConnectionAgainstARealEndpoint) {
    struct Case {
        const char* name;
        testing::Reply reply;
        bool connected;
        QString error;
    };
    // As the cases show, the answer must contain JSON but its ok value is not checked: false still
    // connects, and JSON inside prose is found. Server text is shown as it came, markup included.
    const std::vector<Case> cases{
        {"JSON whose ok is false", {200, testing::completionBody(R"({"ok": false})")}, true, {}},
        {"JSON inside prose", {200, testing::completionBody("Sure: {\"ok\": true} done")}, true, {}},
        {"not JSON",
         {200, testing::completionBody("hello there")},
         false,
         "The model did not answer with JSON: hello there"},
        {"server error",
         {500, "down for <b>maintenance</b>"},
         false,
         "The endpoint answered 500: down for <b>maintenance</b>"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        testing::LoopbackServer server;
        server.reply({row.reply});
        m_prefs.setProvider("Custom");
        m_prefs.setEndpoint(server.url("/v1"));
        m_prefs.setModel("tiny");
        ModelSettingsView::Services real = services();
        // Swaps only the connection test; the other services stay scripted.
        real.testConnection = &connectionTestError;
        auto view = makeView(std::move(real));
        testAndWait(*view);
        EXPECT_EQ(shown(*view, "connectedPill"), row.connected);
        EXPECT_EQ(errorText(*view), row.error);
        // Whatever the outcome, the button is enabled again once the test is over.
        EXPECT_TRUE(view->findChild<QPushButton*>("testConnectionButton")->isEnabled());
        const std::vector<testing::RecordedRequest> requests = server.requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.front().path, "/v1/chat/completions");
        const json::Json body = requests.front().json();
        EXPECT_EQ(body["model"], "tiny");
        EXPECT_EQ(body["messages"][0]["role"], "system");
        EXPECT_EQ(body["messages"][0]["content"], "Answer with JSON only.");
        EXPECT_EQ(body["messages"][1]["role"], "user");
        EXPECT_EQ(body["messages"][1]["content"], R"(Reply with {"ok": true})");
    }
}

// Runs every change twice: once after the result has arrived, and once while the test work is
// still held.
TEST_F(ModelSettingsViewTests, AnyChangeOfTheModelClearsTheResultAndDropsARunningTest) {
    using Change = std::function<void(ModelSettingsView&)>;
    struct Case {
        const char* name;
        Change change;
        // The result (or the test) stays: the change was not one of the model.
        bool stays;
    };
    const std::vector<Case> cases{
        {"nothing", [](ModelSettingsView&) {}, true},
        {"a provider picked in the form", [this](ModelSettingsView& view) { pick(view, "Anthropic"); },
         false},
        {"a preset chosen in the footer's model menu",
         [this](ModelSettingsView&) { m_prefs.apply(ModelSettings::presets().at(3)); }, false},
        {"the endpoint typed",
         [](ModelSettingsView& view) { QTest::keyClicks(view.findChild<QLineEdit*>("endpointField"), "x"); },
         false},
        {"the model set elsewhere", [this](ModelSettingsView&) { m_prefs.setModel("other"); }, false},
        {"the key typed",
         [](ModelSettingsView& view) { QTest::keyClicks(view.findChild<QLineEdit*>("apiKeyField"), "k"); },
         false},
        {"the batch size changed", [this](ModelSettingsView&) { m_prefs.setBatchSize(40); }, true},
    };
    for (const bool running : {false, true}) {
        for (const Case& row : cases) {
            SCOPED_TRACE(std::string(row.name) + (running ? ", while the test runs" : ", after the test"));
            // Work is held so that the test can be caught between the click and its answer.
            m_deferWork = true;
            m_testError = std::nullopt;
            auto view = makeView();
            pick(*view, "OpenAI");
            // Drains the work that the pick queued, so that only the test's own work is left after
            // the click.
            runWork();
            QTest::mouseClick(view->findChild<QPushButton*>("testConnectionButton"), Qt::LeftButton);
            ASSERT_TRUE(processUntil([&] { return !m_work.empty(); }));
            if (!running) {
                runWork();
                ASSERT_TRUE(shown(*view, "connectedPill"));
            }
            row.change(*view);
            if (running) {
                EXPECT_EQ(view->isTesting(), row.stays);
                EXPECT_EQ(shown(*view, "testSpinner"), row.stays);
                // A running test keeps its button disabled; a dropped one enables it at once.
                EXPECT_EQ(view->findChild<QPushButton*>("testConnectionButton")->isEnabled(), !row.stays);
            }
            // The answer of a dropped test shows nowhere.
            runWork();
            EXPECT_FALSE(view->isTesting());
            EXPECT_TRUE(view->findChild<QPushButton*>("testConnectionButton")->isEnabled());
            // The pill survives only a change that does not touch the model, such as the batch
            // size.
            EXPECT_EQ(shown(*view, "connectedPill"), row.stays);
            m_deferWork = false;
        }
    }
}

// Covers the two ends of a failure: a pick that wipes the shown error, and a drop that signals the
// running request through its stop token.
TEST_F(ModelSettingsViewTests, AFailedResultIsClearedByAPickAndADroppedTestIsCancelled) {
    m_deferWork = true;
    m_testError = "boom";
    std::stop_token seen;
    ModelSettingsView::Services with = services();
    with.testConnection = [&](const ModelSettings&, std::stop_token stop) -> std::optional<std::string> {
        // The token is copied out, so its stop state can still be read after the call has
        // returned.
        seen = stop;
        return m_testError;
    };
    auto view = makeView(std::move(with));
    pick(*view, "OpenAI");
    runWork();
    testAndWaitDeferred(*view);
    EXPECT_EQ(errorText(*view), "boom");
    // Picking the same provider again still clears the failed result.
    pick(*view, "OpenAI");
    EXPECT_EQ(errorText(*view), QString());

    // A test dropped while its request runs is asked to stop.
    QTest::mouseClick(view->findChild<QPushButton*>("testConnectionButton"), Qt::LeftButton);
    ASSERT_TRUE(processUntil([&] { return !m_work.empty(); }));
    // The queued request is taken out by hand, so the model can change before it runs.
    std::vector<std::function<void()>> request = std::move(m_work);
    m_work.clear();
    m_prefs.setModel("another");
    for (auto& run : request)
        run();
    // Changing the model dropped the test, so the token the request saw has its stop requested,
    // and the error it returns is never shown.
    EXPECT_TRUE(seen.stop_requested());
    EXPECT_EQ(errorText(*view), QString());
    m_deferWork = false;
}

TEST_F(ModelSettingsViewTests, AFailedTestShowsItsErrorInWholeLinesUpToThree) {
    const std::string missingModel =
        R"(The endpoint answered 404: {"error": {"message": "The model `fake-model` does not exist"}})";
    // Twelve sentences make a text too long for three lines, so it must be cut.
    std::string page;
    for (int sentence = 0; sentence < 12; ++sentence)
        page += "The server could not be reached this time. ";
    struct Case {
        const char* name;
        std::string error;
        bool elided;
    };
    const std::vector<Case> cases{
        {"one word", "boom", false},
        {"a missing model", missingModel, false},
        {"lines of its own", "first line\nsecond line", false},
        {"a page of text", page, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_testError = row.error;
        auto view = makeView();
        pick(*view, "OpenAI");
        testAndWait(*view);
        auto* label = view->findChild<ClampedLabel*>("testError");
        ASSERT_TRUE(label->isVisibleTo(view.get()));
        // The full error stays available through fullText and the tool tip, even when the shown
        // text is cut.
        EXPECT_EQ(label->fullText(), QString::fromStdString(row.error));
        EXPECT_FALSE(label->toolTip().isEmpty());

        // The label breaks the text into lines itself; at most three of them are kept.
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        EXPECT_LE(lines.size(), 3);
        // U+2026, the ellipsis, ends the last line only when text was cut.
        EXPECT_EQ(lines.back().endsWith(QChar(0x2026)), row.elided);
        if (!row.elided) {
            // Uncut text must hold every word, with only the line breaks and spacing changed.
            EXPECT_EQ(lines.join(QLatin1Char(' ')).simplified(),
                      QString::fromStdString(row.error).simplified());
        }
        // Every line shows whole: across the label, and down to its last line within the form.
        QLabel whole;
        whole.setFont(label->font());
        whole.setText(label->text());
        EXPECT_LE(whole.sizeHint().width(), label->width());
        EXPECT_GE(label->height(), whole.sizeHint().height());
        const QRect inForm(label->mapTo(view.get(), QPoint(0, 0)), label->size());
        // The label must lie wholly inside the form, so the form grew to fit the lines.
        EXPECT_TRUE(view->rect().contains(inForm));
    }
}

TEST_F(ModelSettingsViewTests, TestConnectionKeepsTheKeyboardFocusOnItsButton) {
    // Holding the work keeps the button disabled long enough to check where the focus went.
    m_deferWork = true;
    auto view = makeView();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    pick(*view, "OpenAI");
    runWork();
    auto* button = view->findChild<QPushButton*>("testConnectionButton");
    button->setFocus();
    ASSERT_TRUE(processUntil([&] { return button->hasFocus(); }));
    QTest::keyClick(button, Qt::Key_Space);
    ASSERT_TRUE(processUntil([&] { return !m_work.empty(); }));
    ASSERT_TRUE(view->isTesting());
    // No field takes the focus while the button is disabled, so the next key overwrites nothing.
    EXPECT_FALSE(view->findChild<QSpinBox*>("batchSizeSpin")->hasFocus());
    QWidget* focused = QApplication::focusWidget();
    // The keys go to whatever holds the focus. If the batch spin had taken it, "7" and Return
    // would write a new batch size.
    QTest::keyClick(focused ? focused : view.get(), Qt::Key_7);
    QTest::keyClick(focused ? focused : view.get(), Qt::Key_Return);
    EXPECT_EQ(m_prefs.batchSize(), ModelPreferences::defaultBatchSize);
    runWork();
    EXPECT_FALSE(view->isTesting());
    // Once the test has finished, the button is enabled again and still holds the focus.
    EXPECT_TRUE(button->hasFocus());
    m_deferWork = false;
}

// The settings window closes by the keys that close a desktop window, also while a field has the focus.
TEST_F(ModelSettingsViewTests, EscapeAndCtrlWCloseTheWindow) {
    const std::vector<std::pair<const char*, QKeySequence>> keys{
        {"Escape", QKeySequence(Qt::Key_Escape)}, {"Ctrl+W", QKeySequence(Qt::CTRL | Qt::Key_W)}};
    for (const auto& [name, key] : keys) {
        SCOPED_TRACE(name);
        auto view = makeView();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        pick(*view, "OpenAI");
        auto* field = view->findChild<QLineEdit*>("modelField");
        field->setFocus();
        ASSERT_TRUE(processUntil([&] { return field->hasFocus(); }));
        // Sent to the field, so the field must not consume the key before the window sees it.
        QTest::keySequence(field, key);
        EXPECT_FALSE(view->isVisible());
    }
}

// The cases fix the spins' ranges and steps: batch size runs from 1 to 200 in tens, and requests
// run from 1 to 16 in ones. A stored value outside the range is shown clamped but left as it was
// until the user steps.
TEST_F(ModelSettingsViewTests, StepsStayInBoundsAndNeverWriteBackAStoredValue) {
    struct Case {
        const char* name;
        const char* spin;
        int stored;
        int steps;
        int shown;
        int written;
    };
    const std::vector<Case> cases{
        {"batch above the range is shown at the top", "batchSizeSpin", 500, 0, 200, 500},
        {"batch below the range is shown at the bottom", "batchSizeSpin", 0, 0, 1, 0},
        {"batch steps by ten", "batchSizeSpin", 1, 1, 11, 11},
        {"batch stops at 200", "batchSizeSpin", 195, 2, 200, 200},
        {"batch stops at 1", "batchSizeSpin", 5, -1, 1, 1},
        {"batch from out of range steps inside", "batchSizeSpin", 500, -1, 190, 190},
        {"requests above the range", "concurrencySpin", 64, 0, 16, 64},
        {"requests stop at 16", "concurrencySpin", 15, 3, 16, 16},
        {"requests stop at 1", "concurrencySpin", 2, -4, 1, 1},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const std::string spinName = row.spin;
        const auto stored = [&] {
            return spinName == "batchSizeSpin" ? m_prefs.batchSize() : m_prefs.concurrency();
        };
        if (spinName == "batchSizeSpin")
            m_prefs.setBatchSize(row.stored);
        else
            m_prefs.setConcurrency(row.stored);
        auto view = makeView();
        auto* spin = view->findChild<QSpinBox*>(row.spin);
        for (int step = 0; step < std::abs(row.steps); ++step)
            QTest::keyClick(spin, row.steps > 0 ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(spin->value(), row.shown);
        EXPECT_EQ(stored(), row.written);
        // A fresh preferences object on the same folder checks that the value reached the store,
        // not just memory.
        const ModelPreferences persisted(*DefaultsStore::open("org.orvel.Orvel", m_scratch.path()),
                                         std::make_shared<MemorySecretStore>());
        EXPECT_EQ(spinName == "batchSizeSpin" ? persisted.batchSize() : persisted.concurrency(), row.written);
    }
}

// Pressing install opens the shortcut file and then checks every two seconds, clearing the
// shortcut cache before each check, until ChatGPT is usable or 30 checks have run.
TEST_F(ModelSettingsViewTests, InstallShortcutWatchesUntilUsableOrThirtyChecks) {
    struct Case {
        const char* name;
        bool shortcutFile;
        std::deque<std::optional<std::string>> checks;
        int expectedChecks;
        QString pill;
        bool installButton;
        // Pressed by keyboard: where the focus is after the checks. A button that goes leaves it with
        // the form, not in a field.
        const char* focus;
    };
    // Building the view takes the first queue entry. For "installed at the third check", the view
    // takes one "missing", the checks take two more "missing", and the third check answers
    // nullopt, giving 3. In "never installed", the last reason stays and ends up in the pill.
    const std::vector<Case> cases{
        {"never installed",
         true,
         {shortcutMissing, shortcutMissing, "needs macOS 26 or later"},
         30,
         "needs macOS 26 or later",
         true,
         "installShortcutButton"},
        {"installed at the third check",
         true,
         {shortcutMissing, shortcutMissing, shortcutMissing, std::nullopt},
         3,
         "Available",
         false,
         "modelSettings"},
        {"installed at once", true, {shortcutMissing, std::nullopt}, 1, "Available", false, "modelSettings"},
        {"no shortcut file",
         false,
         {shortcutMissing},
         0,
         QString::fromStdString(shortcutMissing),
         true,
         "installShortcutButton"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The assertion below needs this first preset to show the shortcut reason.
        m_prefs.apply(ModelSettings::presets().front());
        m_apple->chatGPT = row.checks;
        m_apple->forgets = 0;
        m_apple->opened.clear();
        // The missing file is set for this case only; the end of the loop puts it back.
        if (!row.shortcutFile)
            m_apple->file.reset();
        auto view = makeView();
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        ASSERT_EQ(pill(*view), QString::fromStdString(shortcutMissing));
        auto* install = view->findChild<QPushButton*>("installShortcutButton");
        install->setFocus();
        QTest::keyClick(install, Qt::Key_Space);
        EXPECT_EQ(m_apple->opened.size(), row.shortcutFile ? 1u : 0u);
        EXPECT_EQ(fireTimers(), row.expectedChecks);
        EXPECT_EQ(m_apple->forgets, row.expectedChecks);
        EXPECT_EQ(pill(*view), row.pill);
        EXPECT_EQ(shown(*view, "installShortcutButton"), row.installButton);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        // When the button hides, the focus falls back to the form itself rather than moving into a
        // field.
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), row.focus);
        m_apple->file = "/app/Resources/shortcut.shortcut";
    }
}

// The view remembers the last ChatGPT reason it saw, and shows it again when switching back before
// any new check has answered.
TEST_F(ModelSettingsViewTests, TheShortcutsReasonIsShownForChatGPTOnly) {
    struct Case {
        const char* name;
        std::string endpointAfter;
        QString pill;
    };
    const std::vector<Case> cases{
        {"switched to on-device", "apple:on-device", "needs macOS 26 or later"},
        {"switched back to ChatGPT", "apple:chatgpt", "needs a newer Shortcuts"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        m_prefs.setEndpoint("apple:chatgpt");
        m_apple->chatGPT = {shortcutMissing, "needs a newer Shortcuts"};
        auto view = makeView();
        QTest::mouseClick(view->findChild<QPushButton*>("installShortcutButton"), Qt::LeftButton);
        // The view took the first queue entry, so all 30 checks answer "needs a newer Shortcuts".
        ASSERT_EQ(fireTimers(), 30);
        m_deferWork = true;
        // Run with the work held, so the checks that the switch starts answer nothing.
        m_prefs.setEndpoint("apple:on-device");
        runWork();
        m_prefs.setEndpoint(row.endpointAfter);
        // Before any new check has answered.
        EXPECT_EQ(pill(*view), row.pill);
        // The checks started by the last switch are dropped unrun, so they cannot reach the next
        // case.
        m_work.clear();
        m_deferWork = false;
    }
}

} // namespace
} // namespace orvel
