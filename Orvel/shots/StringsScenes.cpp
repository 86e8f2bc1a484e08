// Scenes of the strings screen: the table with the three states of a translation and where strings
// were seen, and the four alerts.
#include "Orvel/shots/ShotScene.h"
#include "Orvel/shots/ShotWorkspace.h"

#include "Orvel/views/StringsAlert.h"
#include "Orvel/views/StringsAlerts.h"
#include "Orvel/views/StringsView.h"

#include <QMessageBox>
#include <QVBoxLayout>

namespace orvel {

namespace {

// Every string of the table scene is built here, so all five share the table "Main" and differ
// only in key and text.
SourceString mainString(const char* key, const char* text) {
    SourceString string;
    string.table = "Main";
    string.key = key;
    string.text = text;
    return string;
}

// Sets only the text and the origin; the plural translation of the table is built apart, with only
// its plural forms set.
StringTranslation translation(const char* text, StringTranslation::Origin origin) {
    StringTranslation made;
    made.text = text;
    made.origin = origin;
    return made;
}

// Five strings, of which three get a translation: "open" from the model, "save" from a person, and
// "delete" as plural forms, while "share" and "quit" have none. Only "open" (one place) and
// "share" (two places) have occurrences.
std::unique_ptr<QWidget> buildTable() {
    using Origin = StringTranslation::Origin;
    // The order matters: the translations and occurrences below pick strings by index, so index 3
    // must stay the "%lld" string that takes the plural forms.
    std::vector<SourceString> strings{
        mainString("open", "Open Recent"),
        mainString("save", "Save a copy of this note to a folder of your choice, keeping its attachments, "
                           "tags and the history of every change made to it"),
        mainString("share", "Share <b>Note</b> & Attachments"),
        mainString("delete", "Delete %lld Notes"),
        mainString("quit", "Quit Notes"),
    };
    TranslationProject project;
    project.app = "com.example.shots";
    project.language = "de";
    // Each translation is keyed by the string's id(), so it lands on the row of that exact source
    // string.
    project.translations[strings[0].id()] = translation("Zuletzt geöffnet", Origin::model);
    project.translations[strings[1].id()] = translation("Eine Kopie dieser Notiz sichern", Origin::person);
    StringTranslation plural;
    plural.plural =
        std::map<std::string, std::string>{{"one", "%lld Notiz löschen"}, {"other", "%lld Notizen löschen"}};
    project.translations[strings[3].id()] = plural;
    // The fixture is held only by this raw pointer until it is parented to the view below.
    auto* fixture = new ShotWorkspace("Notes", strings, project);
    ContextMap context;
    // Fields not named in an Occurrence keep their defaults; "open" has no section, unlike the
    // toolbar place of "share".
    context.occurrences[strings[0].id()] = {Occurrence{.screen = "Menu bar > File", .role = "menu item"}};
    context.occurrences[strings[2].id()] = {
        Occurrence{.screen = "Main Window", .section = "Toolbar", .role = "button"},
        Occurrence{.screen = "Share Sheet", .role = "button"}};
    fixture->workspace().setContext(context);
    auto view = std::make_unique<StringsView>(fixture->workspace(), fixture->platform());
    // Made last, so that the view's widgets go before the workspace they read.
    fixture->setParent(view.get());
    return view;
}

// The holder owns the box through Qt parenting and is what the scene returns; the layout centers
// the box at its own size.
std::unique_ptr<QWidget> alertScene(const WorkspaceProblem& problem) {
    auto holder = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(holder.get());
    StringsAlerts::Actions actions;
    QMessageBox* box =
        StringsAlerts::makeBox(stringsAlert(problem, QStringLiteral("Notes")), holder.get(), actions);
    // Turns the message box from a dialog window into a plain child widget, so it is drawn inside
    // the holder instead of as its own window.
    box->setWindowFlags(Qt::Widget);
    layout->addWidget(box, 0, Qt::AlignCenter);
    return holder;
}

// Used by the alerts whose text fits in it; the accessibility and kept-aside alerts set taller
// sizes of their own.
const QSize alertSize{560, 240};

// Each registration pairs a scene name and its picture size with the function that builds the
// scene's widget.
const ShotSceneRegistration tableScene{"strings-table", {1100, 420}, &buildTable};
// Its message says what is off and what the button does: two lines more than the others.
const ShotSceneRegistration accessibilityScene{
    "strings-alert-accessibility", {560, 250}, [] { return alertScene(WorkspaceProblem::accessibility()); }};
const ShotSceneRegistration notRunningScene{"strings-alert-not-running", alertSize,
                                            [] { return alertScene(WorkspaceProblem::notRunning()); }};
const ShotSceneRegistration failedScene{
    "strings-alert-failed", alertSize,
    [] { return alertScene(WorkspaceProblem::failed("Open Recent: the answer was not JSON")); }};
const ShotSceneRegistration capturedInPartScene{
    "strings-alert-captured-in-part", alertSize, [] {
        return alertScene(WorkspaceProblem::capturedInPart(
            "The app did not answer while these screens were read: Preferences. Capture again once it "
            "responds. What was read is kept."));
    }};
// A kept copy's path is long and unbroken: it must wrap, not widen the alert past the window.
const ShotSceneRegistration keptAsideScene{
    "strings-alert-kept-aside", {560, 280}, [] {
        return alertScene(WorkspaceProblem::keptAside(
            "/home/ada/Library/Application Support/Orvel/com.example.Jotter/.translator/de.json.changed"));
    }};
const ShotSceneRegistration unsupportedScene{
    "strings-alert-unsupported-language", alertSize,
    [] { return alertScene(WorkspaceProblem::unsupportedLanguage("ja")); }};

} // namespace

} // namespace orvel
