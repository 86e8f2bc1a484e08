/*
 * Tests how the content view's sidebar and detail pane follow a Library scanned through the
 * ContentViewTest fixture. Each test scans a set of apps and shows the view. It then acts through
 * sidebar clicks, disclosure toggles or direct library calls. Finally it checks the library's
 * selection and filters, the sidebar model's expansion, highlight and badges, and which detail
 * widget is shown. The table-driven tests call scan and show again inside their loops, so every
 * case starts from its own scan.
 */
#include "Orvel/views/SidebarEmptyState.h"
#include "Orvel/views/SidebarRules.h"
#include "Orvel/views/SidebarSelection.h"
#include "Orvel/views/WorkspacePlaceholder.h"
#include "tests/Orvel/views/ContentViewFixture.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace orvel {
namespace {

using testing::ContentViewTest;
using testing::sourceString;
using enum WorkspaceFilter;

// The scripted engine reports these three strings, keyed "a", "b" and "c", for every scanned app.
// A project written by writeStaleProject knows only "a", so "b" and "c" count as pending.
std::vector<SourceString> threeStrings() {
    return {sourceString("a", "Open"), sourceString("b", "Close"), sourceString("c", "Save")};
}

// A project of `language` that knew only the string "a", so the other two are pending.
void writeStaleProject(const TranslatableApp& app) {
    TranslationProject project;
    project.app = app.bundleIdentifier;
    // The language is always "de", the same one the second test stores under "language.com.alpha".
    project.language = "de";
    // Engages the optional with an empty map before the next line writes into it. This records
    // which source strings the project knew.
    project.sourceText.emplace();
    (*project.sourceText)[SourceString::id("Main", "a")] = "Open";
    project.save(app);
}

TEST_F(ContentViewTest, ClicksAndOutsideChangesMoveTheComputedSelection) {
    // One scenario. It holds an action run after the view is shown, then the expected selected
    // bundle id, that app's workspace filter, the set of expanded apps and the single highlighted
    // sidebar item.
    struct Case {
        const char* name;
        std::function<void(ContentViewTest&)> act;
        std::string selection;
        WorkspaceFilter filter;
        std::set<std::string> expanded;
        SidebarItem highlighted;
        // The pending badge of "Beta".
        std::optional<QString> betaBadge;
    };
    // Beta's app row carries a badge ("2") only while Beta is collapsed. Every case that expands
    // Beta expects no badge.
    const std::vector<Case> cases{
        {"nothing done: the first app is open on All",
         [](ContentViewTest&) {},
         "com.alpha",
         all,
         {"com.alpha"},
         {"com.alpha", all},
         "2"},
        {"a click on a collapsed app row chooses it on All and expands it",
         [](ContentViewTest& test) {
             // Beta's stored filter is set to problems before the click. The expected `all` then
             // shows that a click on an app row resets the filter instead of restoring the stored
             // one.
             test.library->workspace(test.library->apps()[1]).setFilter(problems);
             test.click({"com.beta", std::nullopt});
         },
         "com.beta",
         all,
         {"com.alpha", "com.beta"},
         {"com.beta", all},
         std::nullopt},
        {"a click on a filter row chooses that filter",
         [](ContentViewTest& test) {
             test.click({"com.alpha", untranslated});
         },
         "com.alpha",
         untranslated,
         {"com.alpha"},
         {"com.alpha", untranslated},
         "2"},
        {"a click on the chosen app's row goes back to All",
         [](ContentViewTest& test) {
             // Edited is chosen first, so the second click on the app row of the already chosen
             // app must bring it back to All.
             test.click({"com.alpha", edited});
             test.click({"com.alpha", std::nullopt});
         },
         "com.alpha",
         all,
         {"com.alpha"},
         {"com.alpha", all},
         "2"},
        {"collapsing the chosen app keeps the choice",
         [](ContentViewTest& test) {
             test.click({"com.alpha", changed});
             // Toggling collapses the only expanded app: the expected set is empty, while the
             // filter and highlight stay on changed.
             test.toggle("com.alpha");
         },
         "com.alpha",
         changed,
         {},
         {"com.alpha", changed},
         "2"},
        {"a filter set elsewhere leaves a collapsed app collapsed",
         [](ContentViewTest& test) {
             // Collapses first, so the filter change coming from the library afterwards must not
             // re-expand the row.
             test.toggle("com.alpha");
             test.library->workspace(test.library->apps()[0]).setFilter(edited);
         },
         "com.alpha",
         edited,
         {},
         {"com.alpha", edited},
         "2"},
        {"disclosing an app does not choose it",
         [](ContentViewTest& test) { test.toggle("com.beta"); },
         "com.alpha",
         all,
         {"com.alpha", "com.beta"},
         {"com.alpha", all},
         std::nullopt},
        {"an app chosen elsewhere is shown expanded on its filter",
         [](ContentViewTest& test) {
             // The filter is set before the selection, so the view must open Beta on edited and
             // expand it at once.
             test.library->workspace(test.library->apps()[1]).setFilter(edited);
             test.library->setSelection("com.beta");
         },
         "com.beta",
         edited,
         {"com.alpha", "com.beta"},
         {"com.beta", edited},
         std::nullopt},
        {"a filter set elsewhere moves the highlight",
         [](ContentViewTest& test) { test.library->workspace(test.library->apps()[0]).setFilter(problems); },
         "com.alpha",
         problems,
         {"com.alpha"},
         {"com.alpha", problems},
         "2"},
    };
    // Set once, outside the loop, so every case's scan sees the same three strings.
    engine.scriptedStrings = threeStrings();
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const TranslatableApp beta = named("com.beta", "Beta", "Beta");
        // Written before the scan, so Beta's pending count is known as soon as it is listed.
        writeStaleProject(beta);
        scan({named("com.alpha", "Alpha", "Alpha"), beta});
        show();
        // The allocator may hand a freed detail's address to the next one: follow the old one itself.
        const QPointer<QWidget> detailBefore(view->detail());
        ASSERT_FALSE(detailBefore.isNull());
        row.act(*this);

        EXPECT_EQ(library->selection(), row.selection);
        // findApp yields null when no listed app has the expected id. The ASSERT then ends the
        // case before the dereference below.
        const TranslatableApp* chosen = findApp(library->apps(), row.selection);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(library->workspace(*chosen).filter(), row.filter);
        EXPECT_EQ(model().expanded(), row.expanded);
        for (const TranslatableApp& app : library->apps()) {
            SCOPED_TRACE(app.name);
            // The tree view's expansion must agree with the model's expanded set for every listed
            // app, not only the ones expected open.
            EXPECT_EQ(list().isExpanded(model().indexOf({app.bundleIdentifier, std::nullopt})),
                      row.expanded.contains(app.bundleIdentifier));
        }
        // Exactly one row is highlighted, never several.
        EXPECT_EQ(highlighted(), std::vector<SidebarItem>{row.highlighted});
        const QVariant badge = model().indexOf({"com.beta", std::nullopt}).data(SidebarModel::badgeRole);
        // An invalid QVariant from badgeRole means the row shows no badge. It maps to nullopt so
        // it compares with betaBadge.
        EXPECT_EQ(badge.isValid() ? std::optional(badge.toString()) : std::nullopt, row.betaBadge);

        // qobject_cast gives null when the detail is not a WorkspacePlaceholder, which the ASSERT
        // catches.
        auto* detail = qobject_cast<WorkspacePlaceholder*>(view->detail());
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->workspace(), &library->workspace(*chosen));
        // The same app keeps its detail; another app gets a new one, and the old one is gone.
        const bool sameApp = row.selection == "com.alpha";
        // The QPointer turns null only if the old detail was destroyed, which is expected exactly
        // when the selection moved to Beta.
        EXPECT_EQ(detailBefore.isNull(), !sameApp);
        if (sameApp) {
            EXPECT_EQ(detail, detailBefore.data());
        }
    }
}

// The list shows a copy of the app from another folder while the first copy's workspace translates or
// captures: choosing the app keeps that work and asks; only the person's answer lets the listed copy in,
// and only the copy it named. A deep link for the app asks nobody, so it keeps the work too. Work that
// ends while the question waits is no longer said to stop or go on.
TEST_F(ContentViewTest, ChoosingAnAppNeverEndsItsWorkUnasked) {
    // What comes while the question waits.
    enum class Meanwhile { nothing, workEnds, link, thirdCopy };
    // capture picks capture over translation, personOpens picks which answer is clicked, and
    // message is the question's expected informative text.
    struct Case {
        bool capture;
        Meanwhile meanwhile;
        bool personOpens;
        QString message;
    };
    const QString stops =
        "Opening it stops the translation under way. The strings translated so far are kept.";
    const QString goesOn = "The context capture under way goes on in the copy opened.";
    // The message is empty in the cases where the work ends while the question waits.
    const std::vector<Case> cases{
        {false, Meanwhile::nothing, false, stops},  {false, Meanwhile::nothing, true, stops},
        {true, Meanwhile::nothing, false, goesOn},  {false, Meanwhile::workEnds, true, ""},
        {true, Meanwhile::workEnds, false, ""},     {false, Meanwhile::link, true, stops},
        {false, Meanwhile::thirdCopy, true, stops},
    };
    engine.scriptedStrings = threeStrings();
    preferences.setEndpoint("http://127.0.0.1:9/v1");
    // Batches of one string, with holdAfter(1) and holdCaptures below, keep the translation or
    // capture under way until the held work is released.
    preferences.setBatchSize(1);
    const std::map<std::string, std::string> catalog{{"a", "Open"}, {"b", "Close"}, {"c", "Save"}};
    for (const Case& c : cases) {
        // Builds a distinct folder per case, for example capture false, Meanwhile::link and
        // personOpens true give "Alpha021". This keeps each case's copies apart on disk.
        const std::string folder = "Alpha" + std::to_string(c.capture) +
                                   std::to_string(static_cast<int>(c.meanwhile)) +
                                   std::to_string(c.personOpens);
        SCOPED_TRACE(folder);
        const TranslatableApp first = bundle("com.alpha", "1", folder, catalog);
        // A second copy with the same identifier and version, in another folder.
        const TranslatableApp other = bundle("com.alpha", "1", "Elsewhere/" + folder, catalog);
        writeStaleProject(first);
        defaults.set("language.com.alpha", std::string("de"));
        scan({first, named("com.beta", "Beta", "Beta")});
        show();
        Workspace& workspace = library->workspace(first);
        settle();
        // Marks the first copy as running before the rescan lists the other copy in its place.
        platform.running = {first.bundleURL};
        engine.install({other, library->apps()[1]});
        rescan();
        engine.holdCaptures();
        engine.model->holdAfter(1);
        // The work starts on the first copy's workspace, which the list no longer shows.
        c.capture ? workspace.capture() : workspace.translate(false);
        click({"com.beta", std::nullopt});
        // Leaving the app and choosing it again raises the question instead of switching copies.
        // The work must still be going when it is shown.
        click({"com.alpha", std::nullopt});
        // A QPointer, so a question deleted unanswered is seen as null at the check below.
        QPointer<QMessageBox> question = view->findChild<QMessageBox*>("openCopyQuestion");
        ASSERT_FALSE(question.isNull());
        EXPECT_TRUE(c.capture ? workspace.capturing() : workspace.translating());
        if (c.meanwhile == Meanwhile::workEnds) {
            // Releasing both held parts lets the work finish. processUntil then waits until
            // neither capture nor translation is running.
            engine.model->release();
            engine.releaseHeld();
            ASSERT_TRUE(
                testing::processUntil([&] { return !workspace.capturing() && !workspace.translating(); }));
        }
        if (c.meanwhile == Meanwhile::link) {
            // The deep link must leave the translation running and must not answer the question.
            library->handle("orvel://translate?app=com.alpha");
            testing::processPendingEvents();
            EXPECT_TRUE(workspace.translating());
        }
        const TranslatableApp third = bundle("com.alpha", "1", "Third/" + folder, catalog);
        if (c.meanwhile == Meanwhile::thirdCopy) {
            // The third copy is built in every case but installed only in thirdCopy. The wait
            // below holds until the list shows it.
            engine.install({third, library->apps()[1]});
            processes.launchOrQuit();
            ASSERT_TRUE(testing::processUntil(
                [&] { return findApp(library->apps(), "com.alpha")->bundleURL == third.bundleURL; }));
        }
        ASSERT_FALSE(question.isNull()) << "the question closed unanswered";
        EXPECT_EQ(question->informativeText().toStdString(), c.message.toStdString());
        // Clicks the "Open This Copy" button when personOpens is true, otherwise the button or
        // buttons with other text.
        for (QAbstractButton* button : question->buttons())
            if ((button->text() == "Open This Copy") == c.personOpens)
                button->click();
        testing::processPendingEvents();
        // A yes names `other`. With the third copy listed by then, the answer lets nothing in, and
        // the listed copy still maps to the original workspace.
        const bool replaced = c.personOpens && c.meanwhile != Meanwhile::thirdCopy;
        EXPECT_EQ(&library->workspace(c.meanwhile == Meanwhile::thirdCopy ? third : other) == &workspace,
                  !replaced);
        // Releases held work and closes the view so nothing carries over into the next case.
        engine.model->release();
        engine.releaseHeld();
        close();
    }
}

// While the pointer is over the list no row moves as apps join or leave above it; the list takes the
// library's order once the pointer leaves.
TEST_F(ContentViewTest, RowsStayUnderThePointerWhileAppsJoinOrLeave) {
    // A and C are listed first. B joins between them and then leaves together with A, all above C.
    const TranslatableApp a = named("com.a", "A", "A"), c = named("com.c", "C", "C");
    // Saved so the real pointer position is restored at the end.
    const QPoint pointerBefore = QCursor::pos();
    QPoint over, away;
    QMenu menu;
    menu.addAction(QStringLiteral("Item"));
    // Each step, and whether the rows still show the list they had when the pointer came to rest.
    using Steps = std::vector<std::pair<std::function<void()>, bool>>;
    // A step whose `false` means the list may take the library's order after it.
    const Steps::value_type pointAway{[&] { QCursor::setPos(away); }, false};
    const std::vector<std::pair<const char*, Steps>> cases{
        {"the pointer leaves", {pointAway}},
        {"a menu opens over the rows and closes",
         {{[&] { menu.popup(over); }, true}, {[&] { menu.close(); }, true}, pointAway}},
        {"the pointer leaves while a dialog shows",
         {{[&] { (new QMessageBox(view.get()))->open(); }, true}, pointAway}},
        {"the window is minimised", {{[&] { view->showMinimized(); }, false}}},
    };
    for (const auto& [name, steps] : cases) {
        SCOPED_TRACE(name);
        scan({a, c});
        show();
        // Recomputes C's row rectangle each time, so comparing it with `rect` shows whether the
        // row moved.
        const auto aimedAt = [&] { return list().visualRect(model().indexOf({"com.c", std::nullopt})); };
        const QRect rect = aimedAt();
        over = list().viewport()->mapToGlobal(rect.center());
        away = view->mapToGlobal(QPoint(view->width() - 40, view->height() / 2));
        // The pointer rests on C's row before the apps change.
        QCursor::setPos(over);
        for (const std::vector<TranslatableApp>& apps :
             {std::vector{a, named("com.b", "B", "B"), c}, std::vector{c}}) {
            engine.install(apps);
            rescan();
            EXPECT_EQ(aimedAt(), rect) << apps.size();
        }
        for (const auto& [act, held] : steps) {
            act();
            testing::processPendingEvents();
            if (held)
                EXPECT_EQ(aimedAt(), rect);
            else
                EXPECT_TRUE(testing::processUntil([&] { return model().rowCount() == 1; }));
        }
    }
    QCursor::setPos(pointerBefore);
}

TEST_F(ContentViewTest, AChoiceOutsideTheListShowsNothingAndOpensNoWorkspace) {
    struct Case {
        const char* name;
        std::optional<std::string> selection;
    };
    const std::vector<Case> cases{
        {"an app that is not in the list", "com.gone"},
        {"an empty choice", ""},
        {"no choice", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        scan({named("com.alpha", "Alpha", "Alpha"), named("com.beta", "Beta", "Beta")});
        // The stray selection is set before show, so showing the view must not open any workspace
        // for it.
        library->setSelection(row.selection);
        // engine.loads counts workspace loads. An unchanged count after show means nothing was
        // opened.
        const int loadsBefore = engine.loads;
        show();
        EXPECT_EQ(engine.loads, loadsBefore) << "a workspace was opened";
        EXPECT_TRUE(highlighted().empty());
        EXPECT_EQ(view->detail(), nullptr);
        // With no detail, the stack shows its page named "emptyDetail".
        EXPECT_EQ(view->findChild<QStackedWidget*>("detailStack")->currentWidget()->objectName(),
                  "emptyDetail");

        // Choosing a listed app afterwards shows it; choosing the stray one again empties the detail.
        library->setSelection("com.beta");
        EXPECT_NE(view->detail(), nullptr);
        library->setSelection(row.selection);
        EXPECT_EQ(view->detail(), nullptr);
        EXPECT_TRUE(highlighted().empty());
    }
}

TEST_F(ContentViewTest, TheEmptyStateShowsExactlyWhileNoAppIsKnown) {
    struct Case {
        const char* name;
        std::vector<TranslatableApp> apps;
        bool emptyState;
    };
    const std::vector<Case> cases{
        {"no apps", {}, true},
        {"one app", {named("com.alpha", "Alpha", "Alpha")}, false},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        scan(row.apps);
        show();
        // Cleared after show, so only URLs opened by the click below are counted.
        opened.clear();
        SidebarEmptyState* state = view->sidebar()->emptyState();
        EXPECT_EQ(state->isVisible(), row.emptyState);
        EXPECT_EQ(state->title()->text(), "No translatable apps");
        EXPECT_EQ(state->helpLink()->text(), "Apps that work with Orvel");
        EXPECT_EQ(view->detail() == nullptr, row.emptyState);
        // With an app listed there is no help link to click, so the case ends here.
        if (!row.emptyState)
            continue;
        QTest::mouseClick(state->helpLink(), Qt::LeftButton);
        EXPECT_EQ(opened, std::vector<QUrl>{appsHelpAddress()});

        // The first app found takes the empty state away.
        engine.install({named("com.alpha", "Alpha", "Alpha")});
        rescan();
        EXPECT_FALSE(state->isVisible());
        EXPECT_EQ(model().rowCount(), 1);
    }
}

TEST_F(ContentViewTest, AppNamesAreShownAsTheyAre) {
    // Markup and an ampersand, which must reach both the model and the label unchanged.
    const QString name = "<b>A&B</b>";
    scan({named("com.markup", name.toStdString(), "Markup")});
    show();
    EXPECT_EQ(model().indexOf({"com.markup", std::nullopt}).data(Qt::DisplayRole).toString(), name);
    const QLabel* shown = qobject_cast<WorkspacePlaceholder*>(view->detail())->appName();
    EXPECT_EQ(shown->text(), name);
    // Plain text format makes the label show the tags literally rather than render them.
    EXPECT_EQ(shown->textFormat(), Qt::PlainText);
}

TEST_F(ContentViewTest, FilterBadgesFollowTheWorkspace) {
    engine.scriptedStrings = threeStrings();
    const TranslatableApp alpha = named("com.alpha", "Alpha", "Alpha");
    writeStaleProject(alpha);
    scan({alpha});
    show();
    Workspace& workspace = library->workspace(library->apps()[0]);
    ASSERT_TRUE(workspace.project());
    settle();
    // Collects one entry per filter in allFilters order, nullopt where that filter's row shows no
    // badge.
    const auto badges = [&] {
        std::vector<std::optional<QString>> shown;
        for (WorkspaceFilter filter : allFilters) {
            const QVariant badge = model().indexOf({"com.alpha", filter}).data(SidebarModel::badgeRole);
            shown.push_back(badge.isValid() ? std::optional(badge.toString()) : std::nullopt);
        }
        return shown;
    };
    using Badges = std::vector<std::optional<QString>>;
    EXPECT_EQ(badges(), (Badges{"3", "3", "2", std::nullopt, std::nullopt}));

    int changedRows = 0;
    // Counts dataChanged emissions so the test can see that a text change or a new check reaches
    // the model.
    QObject::connect(&model(), &SidebarModel::dataChanged, [&] { ++changedRows; });
    // Translating "c" changes the counts of several filters at once.
    workspace.setText("Sichern", SourceString::id("Main", "c"));
    EXPECT_GT(changedRows, 0);
    EXPECT_EQ(badges(), (Badges{"3", "2", "1", std::nullopt, "1"}));

    // The checks coming again (the terms changed) are counted beside the filters.
    TranslationProject chosen = *workspace.project();
    // A new term makes the workspace run its checks again. changedRows is reset before waiting so
    // only that recheck's updates count.
    chosen.terms["save"] = "sichern";
    workspace.setProject(chosen);
    changedRows = 0;
    ASSERT_TRUE(testing::processUntil([&] { return workspace.problemsReady(); }));
    EXPECT_GT(changedRows, 0);

    // A collapsed app's rows show no count.
    toggle("com.alpha");
    // Collapsed, all five filter rows report no badge.
    EXPECT_EQ(badges(), (Badges(5, std::nullopt)));
}

} // namespace
} // namespace orvel
