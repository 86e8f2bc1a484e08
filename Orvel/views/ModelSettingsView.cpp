/*
 * Shows the model preferences as a form of three sections kept in step with ModelPreferences both
 * ways: an edit by the person writes straight to the preferences, and each change signal is shown
 * back without writing again. The endpoint's kind picks the rows: an Apple back-end gets a status
 * row filled by background availability checks and, after Install Shortcut, by a run of polls; any
 * other gets endpoint, key, model and reasoning effort. A connection test loads the key, then runs
 * in the background with a stop token. Status, poll and test each keep a generation counter that
 * drops late answers to superseded requests; every change of rows refits the fixed size.
 */
#include "Orvel/views/ModelSettingsView.h"

#include "Orvel/state/Background.h"
#include "Orvel/state/ModelPreferences.h"
#include "Orvel/views/AppleBackendStatus.h"
#include "Orvel/views/CapsuleLabel.h"
#include "Orvel/views/ClampedLabel.h"
#include "Orvel/views/ConnectionTest.h"
#include "Orvel/views/FocusInTurn.h"
#include "Orvel/views/MiniSpinner.h"
#include "Orvel/views/Palette.h"
#include "Orvel/views/TextKeys.h"
#include "Orvel/views/UnavailableReason.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <filesystem>

namespace orvel {

namespace {

constexpr int kMargin = 20;
constexpr int kSectionSpacing = 14;
constexpr int kErrorLines = 3;
// Both the shown label (localized) and the item data of the provider picker's last row;
// pickProvider treats any name that matches no preset as this custom choice.
constexpr const char* kCustom = "Custom";

// A picker entry: the label is localized for display, the value is what the preferences store.
struct Choice {
    const char* label;
    const char* value;
};
constexpr std::array<Choice, 4> kReasoningEfforts{
    {{"None", "none"}, {"Low", "low"}, {"Medium", "medium"}, {"High", "high"}}};

QFormLayout* sectionForm(QVBoxLayout* column, const char* title, const char* objectName) {
    auto* section = new QGroupBox(localized(title));
    section->setObjectName(QString::fromLatin1(objectName));
    auto* form = new QFormLayout(section);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(section);
    return form;
}

// Invalidates a layout and each layout nested in it, depth first; items that are widgets are not
// entered, and the walk ends at the first index with no item.
void forgetMeasures(QLayout* layout) {
    layout->invalidate();
    for (int index = 0; QLayoutItem* item = layout->itemAt(index); ++index)
        if (QLayout* inner = item->layout())
            forgetMeasures(inner);
}

template <class Widget> Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Used only in the preference-to-field direction: setText does not emit textEdited, so the value
// shown here is not written to the preferences again.
void syncText(QLineEdit* field, const std::string& value) {
    const QString text = QString::fromStdString(value);
    // A field keeps its cursor while the text it wrote comes back.
    if (field->text() != text)
        field->setText(text);
}

} // namespace

// The services of the running program; the view reaches the back-end status, background work,
// timers and the connection test only through these four members.
ModelSettingsView::Services ModelSettingsView::Services::system() {
    return Services{
        .apple = std::make_shared<SystemAppleBackendStatus>(SystemAppleBackendStatus::applicationResources()),
        // Availability checks and connection tests only read: the end of the program leaves them.
        .background =
            [](QObject* receiver, std::function<std::function<void()>()> work) {
                runInBackground(receiver, std::move(work), AtTheEnd::leftBehind);
            },
        .after = [](std::chrono::milliseconds delay, QObject* context,
                    std::function<void()> fire) { QTimer::singleShot(delay, context, std::move(fire)); },
        .testConnection = &connectionTestError,
    };
}

ModelSettingsView::ModelSettingsView(ModelPreferences& prefs, Services services, QWidget* parent)
    : QWidget(parent), m_prefs(prefs), m_services(std::move(services)) {
    setObjectName(QStringLiteral("modelSettings"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kSectionSpacing);
    m_modelForm = sectionForm(column, "Model", "modelSection");
    makeModelSection();
    m_requestsForm = sectionForm(column, "Requests", "requestsSection");
    makeRequestsSection();
    makeUpdatesSection(sectionForm(column, "Updates", "updatesSection"));
    // Binding comes once every control exists, as it both connects and fills them; the three show
    // calls then set the picker, the rows for the endpoint's kind and the test row.
    bindPreferences();
    showProvider();
    showEndpointKind();
    showTestState();
    closeByKeys();
    // Any other control that goes while it has the focus (a row of another kind of endpoint, the
    // shortcut's install button) leaves it with the form, never in the next field.
    restFocusOn(this, [this] { return this; });
}

void ModelSettingsView::closeByKeys() {
    // As the settings window of a desktop application: Escape and Ctrl+W close it, from any field too.
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, this);
        // Active only while the focus is in this view or one of its children.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this] {
            // Embedded in another window, close() would only hide the form inside it, so the keys
            // do nothing there.
            if (isWindow())
                close();
        });
    }
}

ModelSettingsView::~ModelSettingsView() {
    // Stops the token a running connection test was given; whether the test ends early is up to
    // the test function.
    m_testStop.request_stop();
}

void ModelSettingsView::makeModelSection() {
    m_providerPicker = named(new QComboBox, "providerPicker");
    // Item data is the preset's name, which showProvider finds and pickProvider matches; the text
    // is only its display name.
    for (const ModelSettings::Preset& preset : ModelSettings::presets())
        m_providerPicker->addItem(ModelPreferences::providerName(preset.name),
                                  QString::fromStdString(preset.name));
    m_providerPicker->addItem(localized(kCustom), QString::fromLatin1(kCustom));
    m_modelForm->addRow(localized("Provider"), m_providerPicker);

    m_statusRow = named(new QWidget, "statusRow");
    auto* status = new QHBoxLayout(m_statusRow);
    status->setContentsMargins(0, 0, 0, 0);
    m_statusSpinner = named(new MiniSpinner(12), "statusSpinner");
    status->addWidget(m_statusSpinner);
    m_statusPill = named(new CapsuleLabel({}, CapsuleLabel::statusLook(Palette::green())), "statusPill");
    status->addWidget(m_statusPill);
    m_installShortcut = named(new QPushButton(localized("Install Shortcut")), "installShortcutButton");
    status->addWidget(m_installShortcut);
    status->addStretch();
    m_modelForm->addRow(localized("Status"), m_statusRow);

    m_endpoint = named(new QLineEdit, "endpointField");
    m_modelForm->addRow(localized("Endpoint"), m_endpoint);
    m_apiKey = named(new QLineEdit, "apiKeyField");
    m_apiKey->setEchoMode(QLineEdit::Password);
    m_modelForm->addRow(localized("API key"), m_apiKey);
    m_keyNote =
        named(new QLabel(localized("No keyring keeps this key: it is used only until Orvel quits. Set "
                                   "ORVEL_API_KEY to keep it for every start.")),
              "apiKeyNote");
    m_keyNote->setTextFormat(Qt::PlainText);
    m_keyNote->setWordWrap(true);
    Palette::setTextColour(m_keyNote, Palette::orange());
    // An unlabelled row, shown by showKeyNote only for a non-Apple endpoint whose key is not kept.
    m_modelForm->addRow(QString(), m_keyNote);
    m_model = named(new QLineEdit, "modelField");
    m_modelForm->addRow(localized("Model"), m_model);

    // A layout of the form itself, not a widget of its own: a change of the error's height reaches the
    // form's layout directly.
    m_testRowLayout = new QHBoxLayout;
    m_testRowLayout->setContentsMargins(0, 0, 0, 0);
    m_testButton = named(new QPushButton(localized("Test Connection")), "testConnectionButton");
    m_testRowLayout->addWidget(m_testButton);
    m_testSpinner = named(new MiniSpinner(12), "testSpinner");
    m_testRowLayout->addWidget(m_testSpinner);
    m_testError = named(new ClampedLabel(kErrorLines), "testError");
    // An error wraps at the width the row gives it, once the row is laid out: the form follows.
    connect(m_testError, &ClampedLabel::linesChanged, this, &ModelSettingsView::fitHeight,
            Qt::QueuedConnection);
    QPalette red = m_testError->palette();
    red.setColor(QPalette::WindowText, Palette::red());
    m_testError->setPalette(red);
    // Stretch 1 lets a long error take the row's free width once the spacer at its end stops
    // expanding.
    m_testRowLayout->addWidget(m_testError, 1);
    m_connectedPill =
        named(new CapsuleLabel(localized("Connected"), CapsuleLabel::statusLook(Palette::green())),
              "connectedPill");
    m_testRowLayout->addWidget(m_connectedPill);
    // Takes the rest of the row unless an error does.
    m_testRowEnd = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_testRowLayout->addSpacerItem(m_testRowEnd);
    m_modelForm->addRow(m_testRowLayout);
}

void ModelSettingsView::makeRequestsSection() {
    m_batchSize = named(new QSpinBox, "batchSizeSpin");
    m_batchSize->setRange(1, 200);
    m_batchSize->setSingleStep(10);
    m_requestsForm->addRow(localized("Strings per request"), m_batchSize);
    m_concurrency = named(new QSpinBox, "concurrencySpin");
    m_concurrency->setRange(1, 16);
    m_concurrency->setSingleStep(1);
    m_requestsForm->addRow(localized("Requests at once"), m_concurrency);
    for (QSpinBox* spin : {m_batchSize, m_concurrency}) {
        // Typing "150" writes 150, not 1 and 15 on the way.
        spin->setKeyboardTracking(false);
        spin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    m_jsonMode = named(new QCheckBox(localized("JSON mode")), "jsonModeToggle");
    m_requestsForm->addRow(m_jsonMode);
    m_review = named(new QCheckBox(localized("Review translations")), "reviewToggle");
    m_requestsForm->addRow(m_review);
    m_reasoningEffort = named(new QComboBox, "reasoningPicker");
    // Data values are what the preferences store; showReasoningEffort looks the stored value up,
    // and one outside these four leaves the picker with no current item.
    for (const Choice& effort : kReasoningEfforts)
        m_reasoningEffort->addItem(localized(effort.label), QString::fromLatin1(effort.value));
    m_requestsForm->addRow(localized("Reasoning effort"), m_reasoningEffort);
}

void ModelSettingsView::makeUpdatesSection(QFormLayout* form) {
    m_autoUpdate = named(new QCheckBox(localized("Translate app updates")), "autoUpdateToggle");
    form->addRow(m_autoUpdate);
}

void ModelSettingsView::bindPreferences() {
    ModelPreferences* prefs = &m_prefs;
    connect(m_providerPicker, &QComboBox::activated, this, &ModelSettingsView::pickProvider);
    connect(m_installShortcut, &QPushButton::clicked, this, &ModelSettingsView::installShortcut);
    connect(m_testButton, &QPushButton::clicked, this, &ModelSettingsView::testConnection);
    // Each keystroke writes the whole field to the preferences; the changed signal that follows
    // comes back through syncText, which leaves the equal text alone.
    connect(m_endpoint, &QLineEdit::textEdited, this,
            [prefs](const QString& text) { prefs->setEndpoint(text.toStdString()); });
    connect(m_apiKey, &QLineEdit::textEdited, this, [this, prefs](const QString& text) {
        prefs->setApiKey(text.toStdString());
        // The one place the person changes the key; a key loaded for a new endpoint follows a change
        // that cleared the result already.
        dropTest();
    });
    connect(m_model, &QLineEdit::textEdited, this,
            [prefs](const QString& text) { prefs->setModel(text.toStdString()); });
    // With keyboard tracking off, these fire when typing ends or a step is taken; values set by
    // showSpinValue are blocked from reaching them.
    connect(m_batchSize, &QSpinBox::valueChanged, prefs, &ModelPreferences::setBatchSize);
    connect(m_concurrency, &QSpinBox::valueChanged, prefs, &ModelPreferences::setConcurrency);
    // clicked, unlike toggled, comes only from the person, so setChecked on a preference change
    // does not write it back.
    connect(m_jsonMode, &QCheckBox::clicked, prefs, &ModelPreferences::setJsonMode);
    connect(m_review, &QCheckBox::clicked, prefs, &ModelPreferences::setReview);
    connect(m_autoUpdate, &QCheckBox::clicked, prefs, &ModelPreferences::setAutoUpdate);
    // activated, unlike currentIndexChanged, comes only from the person, so showReasoningEffort's
    // setCurrentIndex writes nothing.
    connect(m_reasoningEffort, &QComboBox::activated, this, [this, prefs](int row) {
        prefs->setReasoningEffort(m_reasoningEffort->itemData(row).toString().toStdString());
    });

    connect(prefs, &ModelPreferences::providerChanged, this, &ModelSettingsView::showProvider);
    // A result was about the model as it stood: a change from anywhere (the footer's model menu too)
    // makes it stale.
    for (auto changed : {&ModelPreferences::providerChanged, &ModelPreferences::endpointChanged,
                         &ModelPreferences::modelChanged})
        connect(prefs, changed, this, &ModelSettingsView::dropTest);
    // Connected after dropTest for the same signal, so the stale result is cleared before the rows
    // are rearranged.
    connect(prefs, &ModelPreferences::endpointChanged, this, &ModelSettingsView::showEndpointKind);
    connect(prefs, &ModelPreferences::apiKeyChanged, this, [this] { syncText(m_apiKey, m_prefs.apiKey()); });
    connect(prefs, &ModelPreferences::keyNotKeptChanged, this, [this] {
        showKeyNote();
        fitHeight();
    });
    connect(prefs, &ModelPreferences::modelChanged, this, [this] { syncText(m_model, m_prefs.model()); });
    connect(prefs, &ModelPreferences::batchSizeChanged, this,
            [this] { showSpinValue(m_batchSize, m_prefs.batchSize()); });
    connect(prefs, &ModelPreferences::concurrencyChanged, this,
            [this] { showSpinValue(m_concurrency, m_prefs.concurrency()); });
    connect(prefs, &ModelPreferences::jsonModeChanged, this,
            [this] { m_jsonMode->setChecked(m_prefs.jsonMode()); });
    connect(prefs, &ModelPreferences::reviewChanged, this,
            [this] { m_review->setChecked(m_prefs.review()); });
    connect(prefs, &ModelPreferences::autoUpdateChanged, this,
            [this] { m_autoUpdate->setChecked(m_prefs.autoUpdate()); });
    connect(prefs, &ModelPreferences::reasoningEffortChanged, this, &ModelSettingsView::showReasoningEffort);

    // Initial values, through the same functions the change signals use; the endpoint field and
    // the provider picker are filled by showEndpointKind and showProvider, which the constructor
    // calls next.
    syncText(m_apiKey, m_prefs.apiKey());
    syncText(m_model, m_prefs.model());
    showSpinValue(m_batchSize, m_prefs.batchSize());
    showSpinValue(m_concurrency, m_prefs.concurrency());
    m_jsonMode->setChecked(m_prefs.jsonMode());
    m_review->setChecked(m_prefs.review());
    m_autoUpdate->setChecked(m_prefs.autoUpdate());
    showReasoningEffort();
}

void ModelSettingsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Sizes measured before the first show lack the style's polish.
    fitHeight();
    m_prefs.loadKey();
    // Asked afresh each time: the person may have changed what the back-end needs meanwhile.
    if (m_statusKind)
        askAvailability(*m_statusKind);
}

// row comes from activated, so only a person's pick lands here; its item data gives the provider
// name.
void ModelSettingsView::pickProvider(int row) {
    const std::string name = m_providerPicker->itemData(row).toString().toStdString();
    const std::vector<ModelSettings::Preset>& presets = ModelSettings::presets();
    const auto preset =
        std::find_if(presets.begin(), presets.end(),
                     [&](const ModelSettings::Preset& candidate) { return candidate.name == name; });
    // A preset is applied whole through apply; any other name, such as Custom, is only set as the
    // provider, and the endpoint and model are cleared just when the endpoint is an Apple one.
    if (preset != presets.end()) {
        m_prefs.apply(*preset);
    } else {
        m_prefs.setProvider(name);
        // An Apple endpoint would keep the endpoint, key and model fields hidden, and the person could
        // never enter the server they chose "Custom" for. An HTTP endpoint stays to be edited.
        if (AppleModels::kind(m_prefs.endpoint())) {
            m_prefs.setEndpoint({});
            m_prefs.setModel({});
        }
    }
    // Also when the pick changed nothing.
    dropTest();
}

// A stored provider found in no item's data leaves the picker with no current item.
void ModelSettingsView::showProvider() {
    m_providerPicker->setCurrentIndex(m_providerPicker->findData(QString::fromStdString(m_prefs.provider())));
}

void ModelSettingsView::showEndpointKind() {
    syncText(m_endpoint, m_prefs.endpoint());
    // An endpoint of an Apple kind shows the Status row and hides endpoint, key, model and
    // reasoning effort; any other endpoint does the reverse.
    const std::optional<AppleModels::Kind> kind = AppleModels::kind(m_prefs.endpoint());
    m_modelForm->setRowVisible(m_statusRow, kind.has_value());
    for (QWidget* field :
         {static_cast<QWidget*>(m_endpoint), static_cast<QWidget*>(m_apiKey), static_cast<QWidget*>(m_model)})
        m_modelForm->setRowVisible(field, !kind);
    m_requestsForm->setRowVisible(m_reasoningEffort, !kind);
    showKeyNote();
    // Only a change of kind restarts the status: the new generation makes an ask still running for
    // the old kind land on nothing, and the cleared result brings back the spinner.
    if (kind != m_statusKind) {
        m_statusKind = kind;
        ++m_statusGeneration;
        m_status.reset();
        // A hidden form asks when it is shown.
        if (kind && isVisible())
            askAvailability(*kind);
    }
    showStatus();
    fitHeight();
}

void ModelSettingsView::showKeyNote() {
    m_modelForm->setRowVisible(m_keyNote, !AppleModels::kind(m_prefs.endpoint()) && m_prefs.keyNotKept());
}

// Runs apple->availability through the background service; the closure it returns applies only
// while its generation is still the latest. Example: an ask at generation 5 is overtaken when the
// counter goes to 6, so its answer is dropped.
void ModelSettingsView::askAvailability(AppleModels::Kind kind) {
    const std::uint64_t generation = ++m_statusGeneration;
    m_status.reset();
    showStatus();
    m_services.background(this,
                          [apple = m_services.apple, kind, generation, this]() -> std::function<void()> {
                              std::optional<std::string> reason = apple->availability(kind);
                              return [this, generation, reason = std::move(reason)] {
                                  if (generation != m_statusGeneration)
                                      return;
                                  m_status = reason;
                                  showStatus();
                              };
                          });
}

// reason is doubly optional: no outer value means no answer yet and shows the spinner, an empty
// inner value means available, a string names why not.
void ModelSettingsView::showStatus() {
    if (!m_statusKind)
        return;
    const bool chatGPT = *m_statusKind == AppleModels::Kind::chatGPT;
    // What the polling found is about the ChatGPT back-end only.
    const std::optional<std::optional<std::string>> reason =
        chatGPT && m_appleReason ? std::optional<std::optional<std::string>>(m_appleReason) : m_status;
    m_statusSpinner->setVisible(!reason);
    m_statusPill->setVisible(reason.has_value());
    // Install Shortcut shows only for the ChatGPT kind with a known reason against it.
    m_installShortcut->setVisible(reason && *reason && chatGPT);
    if (!reason)
        return;
    if (*reason) {
        m_statusPill->setText(unavailableReason(**reason));
        m_statusPill->setLook(CapsuleLabel::statusLook(Palette::orange()));
    } else {
        m_statusPill->setText(localized("Available"));
        m_statusPill->setLook(CapsuleLabel::statusLook(Palette::green()));
    }
}

// Without a shortcut file from the back-end nothing opens and no watch starts.
void ModelSettingsView::installShortcut() {
    const std::optional<std::filesystem::path> file = m_services.apple->shortcutFile();
    if (!file)
        return;
    m_services.apple->openFile(*file);
    // A second press starts the watch over: one watch at a time, a minute from the last press.
    m_pollCount = 0;
    schedulePoll(++m_pollGeneration);
}

// After pollInterval the poll goes on only if no newer press started another watch; it then calls
// forgetShortcutCache before asking again, in the background.
void ModelSettingsView::schedulePoll(std::uint64_t generation) {
    m_services.after(pollInterval, this, [this, generation] {
        if (generation != m_pollGeneration)
            return;
        m_services.background(this, [apple = m_services.apple, generation, this]() -> std::function<void()> {
            apple->forgetShortcutCache();
            std::optional<std::string> reason = apple->availability(AppleModels::Kind::chatGPT);
            return [this, generation, reason = std::move(reason)] { pollChecked(generation, reason); };
        });
    });
}

// The polled answer is kept in m_appleReason, which showStatus prefers over m_status for the
// ChatGPT kind.
void ModelSettingsView::pollChecked(std::uint64_t generation, const std::optional<std::string>& reason) {
    if (generation != m_pollGeneration)
        return;
    m_appleReason = reason;
    if (m_statusKind == AppleModels::Kind::chatGPT) {
        // Newer than any check the row started before.
        ++m_statusGeneration;
        m_status = reason;
    }
    showStatus();
    // The watch ends once the back-end is available or pollChecks checks have run: if pollChecks
    // were 3, the checks at counts 0 and 1 schedule another and the one at 2 ends it.
    if (!reason || m_pollCount == pollChecks - 1)
        return;
    ++m_pollCount;
    schedulePoll(generation);
}

void ModelSettingsView::testConnection() {
    // A press while a test runs does nothing; the button is disabled then as well.
    if (m_testing)
        return;
    m_testing = true;
    m_outcome = Outcome::none;
    const std::uint64_t generation = ++m_testGeneration;
    // A fresh source for each test: a stopped source stays stopped, and dropTest or the destructor
    // may have stopped the last one.
    m_testStop = std::stop_source();
    showTestState();
    // The key is loaded first, perhaps later than this call; the settings are read only when the
    // callback runs, so the test uses the key just loaded.
    m_prefs.loadKey(this, [this, generation] {
        // The model changed while the key loaded: the test was dropped.
        if (generation != m_testGeneration)
            return;
        m_services.background(this,
                              [test = m_services.testConnection, settings = m_prefs.settings(),
                               stop = m_testStop.get_token(), generation, this]() -> std::function<void()> {
                                  std::optional<std::string> error = test(settings, stop);
                                  return [this, generation, error = std::move(error)] {
                                      testFinished(generation, error);
                                  };
                              });
    });
}

void ModelSettingsView::testFinished(std::uint64_t generation, const std::optional<std::string>& error) {
    // A dropped test's answer was about another model; a newer test may be running meanwhile.
    if (generation != m_testGeneration)
        return;
    m_testing = false;
    // No error means connected; an error keeps its text for the row.
    m_outcome = error ? Outcome::failed : Outcome::connected;
    m_error = error ? QString::fromStdString(*error) : QString();
    showTestState();
}

// The new generation leaves a pending key load or test answer with nothing to update; the stop
// asks a running test to end early.
void ModelSettingsView::dropTest() {
    ++m_testGeneration;
    m_testStop.request_stop();
    m_testing = false;
    m_outcome = Outcome::none;
    showTestState();
}

void ModelSettingsView::showTestState() {
    // A focused button that is disabled hands the focus on to the next field (the batch size, its text
    // selected for the next key to overwrite). The form holds it meanwhile and gives it back.
    enableInTurn(m_testButton, !m_testing, this);
    // Only when the form itself holds the focus, as enableInTurn left it, does the re-enabled
    // button take it back; focus elsewhere is left alone.
    if (!m_testing && hasFocus())
        m_testButton->setFocus(Qt::OtherFocusReason);
    m_testSpinner->setVisible(m_testing);
    const bool failed = !m_testing && m_outcome == Outcome::failed;
    m_testError->setVisible(failed);
    m_testError->setFullText(failed ? m_error : QString());
    m_connectedPill->setVisible(!m_testing && m_outcome == Outcome::connected);
    // With an error shown the spacer stops expanding, so the error takes the free width; otherwise
    // the spacer pushes the spinner and pill to the left.
    m_testRowEnd->changeSize(0, 0, failed ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                             QSizePolicy::Minimum);
    m_testRowLayout->invalidate();
    fitHeight();
}

void ModelSettingsView::showReasoningEffort() {
    m_reasoningEffort->setCurrentIndex(
        m_reasoningEffort->findData(QString::fromStdString(m_prefs.reasoningEffort())));
}

void ModelSettingsView::showSpinValue(QSpinBox* spin, int value) {
    // A stored value outside the control's range is shown at the nearest bound but never written back.
    const QSignalBlocker quiet(spin);
    spin->setValue(value);
}

void ModelSettingsView::fitHeight() {
    // A section whose rows changed height is measured again, down to the rows of its rows.
    for (QGroupBox* section : findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly)) {
        forgetMeasures(section->layout());
        section->updateGeometry();
    }
    QLayout* column = layout();
    column->activate();
    // Wrapping labels make the height depend on the width, so it is measured at formWidth whenever
    // the layout can; the width stays fixed and only the height follows the rows.
    const int height = column->hasHeightForWidth() ? column->totalHeightForWidth(formWidth)
                                                   : column->totalSizeHint().height();
    setFixedSize(formWidth, height);
}

} // namespace orvel
