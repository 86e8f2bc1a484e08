// The main window by keyboard alone, composed as the application composes it: Tab and Shift+Tab walk
// its parts in reading order, the arrow keys move within the table, and a translation typed in the
// inspector or in a cell goes into the project.
#include "Orvel/app/MainContent.h"
#include "Orvel/app/MainWindow.h"
#include "Orvel/shots/InertPlatform.h"
#include "Orvel/state/Library.h"
#include "Orvel/views/ContextSheet.h"
#include "Orvel/views/ContextSheetRules.h"
#include "Orvel/views/StringsTable.h"
#include "Orvel/views/StringsTableModel.h"
#include "Orvel/views/StringsView.h"
#include "engine/apps/TranslationProject.h"
#include "tests/Orvel/state/LibraryFixture.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace orvel {
namespace {

// One key press (or typed text) of a person working without the mouse, and where the focus must be
// after it.
struct Press {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* typed;
    const char* focus;
    // The table's selected rows after the press; not checked when absent.
    std::optional<std::vector<int>> selected = std::nullopt;
    // What happens instead of a key, when given: something the program does meanwhile.
    std::function<void()> instead = nullptr;
    // The keys of the table's first rows after the press, one letter each; not checked when absent.
    std::optional<std::string> listed = std::nullopt;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kControl = Qt::ControlModifier;

class KeyboardOrderTest : public testing::LibraryTest {
  protected:
    // Notes with six strings, listed in the order of their keys, then `more` untranslated items, and a
    // German project that holds `translations` (by key), in the window at its first size, its problems
    // found.
    void open(const std::map<std::string, StringTranslation>& translations = {}, int more = 0) {
        preferences.setAutoUpdate(false);
        std::map<std::string, std::string> strings{
            {"a", "Add"}, {"b", "Browse"}, {"c", "Copy"}, {"d", "Delete the file"}, {"e", "Export the list"},
            {"f", "Find"}};
        for (int item = 0; item < more; ++item)
            strings.emplace(itemKey(item), "Item " + std::to_string(item));
        notes = bundle("com.example.Notes", "1", "Notes", strings);
        std::map<std::string, StringTranslation> project;
        for (const auto& [key, translation] : translations)
            project.emplace(SourceString::id("Main", key), translation);
        writeProject(notes, "de", project);
        engine.install({notes});
        defaults.set("language.com.example.Notes", std::string("de"));
        library = makeLibrary();
        settle();
        window = std::make_unique<MainWindow>(defaults);
        window->setContent(makeMainContent(
            *library, preferences, desktop, [] {}, [](const QUrl&) {}));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        settle();
        ASSERT_TRUE(chosen().project());
        ASSERT_TRUE(testing::processUntil([this] { return chosen().problemsReady(); }));
        chosen().setChecklistOpen(false);
    }

    void TearDown() override {
        window.reset();
        library.reset();
        settle();
    }

    Workspace& chosen() { return library->workspace(library->apps().front()); }
    static std::string itemKey(int item) { return "x" + std::to_string(1000 + item); }
    StringsTable* table() { return window->findChild<StringsTable*>("stringsTable"); }
    static std::string focusName() {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : "<none>";
    }
    // The rows of the table that are selected, top to bottom.
    std::vector<int> selectedRows() {
        std::vector<int> rows;
        for (const QModelIndex& row : table()->selectionModel()->selectedRows())
            rows.push_back(row.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    // The keys of the table's first `count` rows.
    std::string listedKeys(std::size_t count) {
        std::string keys;
        for (int row = 0; row < std::min(table()->rows()->rowCount(), static_cast<int>(count)); ++row)
            keys += table()->rows()->sourceAt(row).key;
        return keys;
    }
    // Gives the widget named `name` the focus, as the program or a click would.
    std::function<void()> focusOn(const char* name, Qt::FocusReason reason = Qt::OtherFocusReason) {
        return [this, name, reason] {
            QWidget* widget = window->findChild<QWidget*>(name);
            ASSERT_NE(widget, nullptr) << name;
            widget->setFocus(reason);
        };
    }
    std::function<void()> translating(bool on) {
        return [this, on] { chosen().setTranslating(on); };
    }
    // A run's batch of `translations` (by key) lands; the table takes its rows alone, never all of them
    // again.
    std::function<void()> landing(std::map<std::string, std::string> translations) {
        return [this, translations] {
            Workspace::Translations batch;
            for (const auto& [key, text] : translations)
                batch.emplace(SourceString::id("Main", key), testing::translated(text));
            QSignalSpy reads(table()->rows(), &QAbstractItemModel::modelReset);
            chosen().applyBatch(batch, {}, "de");
            EXPECT_EQ(reads.count(), 0);
        };
    }
    // A whole comparison lands with the strings of `keys` added by an update; the table takes the rows
    // that entered or left the changes alone, never all of them again.
    std::function<void()> compared(std::vector<std::string> keys) {
        return [this, keys] {
            StringChanges changes;
            for (const std::string& key : keys)
                changes.added.push_back(*chosen().source(SourceString::id("Main", key)));
            QSignalSpy reads(table()->rows(), &QAbstractItemModel::modelReset);
            chosen().setChanges(std::move(changes));
            EXPECT_EQ(reads.count(), 0);
        };
    }
    std::string translationOfRow(int row) {
        return row < table()->rows()->rowCount() ? textOf(table()->rows()->idAt(row)) : "<no row>";
    }
    // The translation of the string with `id`; empty for none.
    std::string textOf(const std::string& id) {
        const StringTranslation* stored = chosen().translation(id);
        return stored && stored->text ? *stored->text : std::string();
    }

    void walk(const std::vector<Press>& presses) {
        for (const Press& press : presses) {
            SCOPED_TRACE(press.what);
            // A row that failed leaves the next ones to run, and to report what they find.
            if (!press.instead && !QApplication::focusWidget()) {
                ADD_FAILURE() << "no focus for the key";
                continue;
            }
            // Each key goes where the focus is at that moment, as a keyboard's would.
            if (press.instead) {
                press.instead();
                settle();
            } else if (press.typed) {
                for (const QChar letter : QString::fromUtf8(press.typed))
                    QTest::keyClicks(QApplication::focusWidget(), QString(letter));
            } else {
                QTest::keyClick(QApplication::focusWidget(), press.key, press.modifiers);
            }
            // What a key leaves for later (an editor's end) is done before the next key.
            QCoreApplication::processEvents();
            EXPECT_EQ(focusName(), press.focus);
            if (press.selected) {
                EXPECT_EQ(selectedRows(), *press.selected);
            }
            if (press.listed) {
                EXPECT_EQ(listedKeys(press.listed->size()), *press.listed);
            }
        }
    }

    TranslatableApp notes;
    InertPlatform desktop;
    std::unique_ptr<Library> library;
    std::unique_ptr<MainWindow> window;
};

TEST_F(KeyboardOrderTest, TabWalksThePartsInReadingOrderAndTheArrowsTheRows) {
    open();
    const std::vector<Press> presses{
        {"into the toolbar", Qt::Key_Tab, kNone, nullptr, "languageMenu"},
        {"the Live pill", Qt::Key_Tab, kNone, nullptr, "livePill"},
        {"the filter", Qt::Key_Tab, kNone, nullptr, "filterText"},
        {"the Inspector button", Qt::Key_Tab, kNone, nullptr, "inspectorButton"},
        {"into the table, nothing chosen", Qt::Key_Tab, kNone, nullptr, "stringsTable", std::vector<int>{}},
        {"the first Down chooses the first row", Qt::Key_Down, kNone, nullptr, "stringsTable",
         std::vector<int>{0}},
        {"Down moves to the next row", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"Up moves back", Qt::Key_Up, kNone, nullptr, "stringsTable", std::vector<int>{0}},
        {"Tab leaves the table for the inspector", Qt::Key_Tab, kNone, nullptr, "inspectorTranslation",
         std::vector<int>{0}},
        {"the translation is typed", Qt::Key_unknown, kNone, "Öffnen", "inspectorTranslation"},
        {"the Retranslate remark", Qt::Key_Tab, kNone, nullptr, "inspectorRemark"},
        {"the Retranslate button", Qt::Key_Tab, kNone, nullptr, "inspectorRetranslate"},
        {"into the footer: the model", Qt::Key_Tab, kNone, nullptr, "modelPicker"},
        {"the Context step", Qt::Key_Tab, kNone, nullptr, "contextStep"},
        {"the Review step", Qt::Key_Tab, kNone, nullptr, "reviewStep"},
        {"the main action", Qt::Key_Tab, kNone, nullptr, "mainActionButton"},
        {"More", Qt::Key_Tab, kNone, nullptr, "moreButton"},
        {"around to the sidebar", Qt::Key_Tab, kNone, nullptr, "appList"},
        {"Shift+Tab back around", Qt::Key_Tab, kShift, nullptr, "moreButton"},
        {"back through the footer", Qt::Key_Tab, kShift, nullptr, "mainActionButton"},
        {"", Qt::Key_Tab, kShift, nullptr, "reviewStep"},
        {"", Qt::Key_Tab, kShift, nullptr, "contextStep"},
        {"", Qt::Key_Tab, kShift, nullptr, "modelPicker"},
        {"back into the inspector", Qt::Key_Tab, kShift, nullptr, "inspectorRetranslate"},
        {"", Qt::Key_Backtab, kShift, nullptr, "inspectorRemark"},
        {"", Qt::Key_Tab, kShift, nullptr, "inspectorTranslation"},
        {"back to the table, the row still chosen", Qt::Key_Tab, kShift, nullptr, "stringsTable",
         std::vector<int>{0}},
        {"the next string", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"typing in the table edits the row's cell", Qt::Key_unknown, kNone, "Sichern", "translationEditor"},
        {"Tab from the cell goes on to the inspector", Qt::Key_Tab, kNone, nullptr, "inspectorTranslation",
         std::vector<int>{1}},
        {"Shift+Tab from the inspector returns to the table", Qt::Key_Tab, kShift, nullptr, "stringsTable",
         std::vector<int>{1}},
        {"before the table, the toolbar", Qt::Key_Tab, kShift, nullptr, "inspectorButton"},
    };
    window->findChild<QWidget*>("appList")->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(focusName(), "appList");
    walk(presses);
    EXPECT_EQ(translationOfRow(0), "Öffnen");
    EXPECT_EQ(translationOfRow(1), "Sichern");
}

// Keys that reach the translation of the chosen row, Browse, whose translation is the model's, then of
// the empty row above it, then of rows chosen with Ctrl and several at once: none of them takes away or
// changes a translation the person did not mean to change, and what Escape takes back is taken back on
// disk too, but no more than was typed.
TEST_F(KeyboardOrderTest, AKeyTypedInTheTableNeverThrowsATranslationAway) {
    open({{"b", testing::translated("Sichern")}});
    using Origin = StringTranslation::Origin;
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // Typed text, an input method's committed text when `composed`, or the text that comes with `key`.
        const char* typed;
        bool composed;
        const char* focus;
        int row;
        // The row's translation after the key; empty for none, whose origin is not checked.
        const char* text;
        Origin origin = Origin::person;
        // As in Press.
        std::optional<std::vector<int>> selected = std::nullopt;
        std::function<void()> instead = nullptr;
    };
    const std::vector<Key> keys{
        {"a letter types after the text", Qt::Key_unknown, kNone, "z", false, "translationEditor", 1,
         "Sichernz"},
        {"typed again", Qt::Key_unknown, kNone, "zz", false, "translationEditor", 1, "Sichernzzz"},
        {"Escape puts back the model's translation", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 1,
         "Sichern", Origin::model},
        {"Backspace opens the editor and erases nothing", Qt::Key_Backspace, kNone, "\b", false,
         "translationEditor", 1, "Sichern", Origin::model},
        {"Escape with nothing typed", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 1, "Sichern",
         Origin::model},
        {"Delete opens the editor and erases nothing", Qt::Key_Delete, kNone, "\x7f", false,
         "translationEditor", 1, "Sichern", Origin::model},
        {"", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 1, "Sichern", Origin::model},
        {"a composition types after the text", Qt::Key_unknown, kNone, "ä", true, "translationEditor", 1,
         "Sichernä"},
        {"", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 1, "Sichern", Origin::model},
        {"the editor opened again", Qt::Key_Backspace, kNone, "\b", false, "translationEditor", 1, "Sichern",
         Origin::model},
        {"a run's batch lands on the row meanwhile", Qt::Key_unknown, kNone, nullptr, false,
         "translationEditor", 1, "Speichern", Origin::model, std::nullopt,
         [this] {
             chosen().applyBatch({{table()->rows()->idAt(1), testing::translated("Speichern")}}, {}, "de");
         }},
        {"Escape with nothing typed keeps the batch", Qt::Key_Escape, kNone, nullptr, false, "stringsTable",
         1, "Speichern", Origin::model},
        {"a stray letter", Qt::Key_unknown, kNone, "z", false, "translationEditor", 1, "Speichernz"},
        {"Backspace takes it back: the model's again", Qt::Key_Backspace, kNone, nullptr, false,
         "translationEditor", 1, "Speichern", Origin::model},
        {"", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 1, "Speichern", Origin::model},
        {"up to the empty row", Qt::Key_Up, kNone, nullptr, false, "stringsTable", 0, ""},
        {"a letter there", Qt::Key_unknown, kNone, "x", false, "translationEditor", 0, "x"},
        {"Escape leaves it empty again", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 0, ""},
        {"Ctrl+End chooses the last",
         Qt::Key_End,
         kControl,
         nullptr,
         false,
         "stringsTable",
         5,
         "",
         {},
         std::vector<int>{5}},
        {"Ctrl+Up the one above", Qt::Key_Up, kControl, nullptr, false, "stringsTable", 4, "", Origin::person,
         std::vector<int>{4}},
        {"a letter types there", Qt::Key_unknown, kNone, "q", false, "translationEditor", 4, "q",
         Origin::person, std::vector<int>{4}},
        {"", Qt::Key_Escape, kNone, nullptr, false, "stringsTable", 4, ""},
        {"Ctrl+Home the first", Qt::Key_Home, kControl, nullptr, false, "stringsTable", 0, "", Origin::person,
         std::vector<int>{0}},
        {"Shift+Down chooses two", Qt::Key_Down, kShift, nullptr, false, "stringsTable", 0, "",
         Origin::person, std::vector<int>{0, 1}},
        {"a letter edits neither", Qt::Key_unknown, kNone, "q", false, "stringsTable", 1, "Speichern",
         Origin::model},
        {"nor a composition", Qt::Key_unknown, kNone, "ä", true, "stringsTable", 1, "Speichern",
         Origin::model},
        {"Ctrl+Space takes Browse out", Qt::Key_Space, kControl, " ", false, "stringsTable", 1, "Speichern",
         Origin::model, std::vector<int>{0}},
        {"a letter edits no row apart from the chosen one", Qt::Key_unknown, kNone, "q", false,
         "stringsTable", 1, "Speichern", Origin::model, std::vector<int>{0}},
    };
    table()->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(table(), Qt::Key_Down);
    QTest::keyClick(table(), Qt::Key_Down);
    ASSERT_EQ(selectedRows(), std::vector<int>{1});
    ASSERT_EQ(translationOfRow(1), "Sichern");
    for (const Key& key : keys) {
        SCOPED_TRACE(key.what);
        QWidget* focus = QApplication::focusWidget();
        if (!key.instead && !focus) {
            ADD_FAILURE() << "no focus for the key";
            continue;
        }
        if (key.instead) {
            key.instead();
            settle();
        } else if (key.composed) {
            QInputMethodEvent composition;
            composition.setCommitString(QString::fromUtf8(key.typed));
            QApplication::sendEvent(focus, &composition);
        } else if (key.typed && key.key != Qt::Key_unknown) {
            // The text a keyboard gives the key along with it.
            QTest::sendKeyEvent(QTest::Click, focus, key.key, QString::fromLatin1(key.typed), key.modifiers);
        } else if (key.typed) {
            QTest::keyClicks(focus, QString::fromUtf8(key.typed));
        } else {
            QTest::keyClick(focus, key.key, key.modifiers);
        }
        EXPECT_EQ(focusName(), key.focus);
        const StringTranslation* stored = key.row < table()->rows()->rowCount()
                                              ? chosen().translation(table()->rows()->idAt(key.row))
                                              : nullptr;
        EXPECT_EQ(translationOfRow(key.row), key.text);
        if (stored && *key.text) {
            EXPECT_EQ(stored->origin, key.origin);
        }
        if (key.selected) {
            EXPECT_EQ(selectedRows(), *key.selected);
        }
    }
    chosen().flush();
    const TranslationProject written = TranslationProject::load(notes, "de");
    EXPECT_EQ(written.translations.size(), 1u);
    EXPECT_EQ(written.translations.at(SourceString::id("Main", "b")), testing::translated("Speichern"));
}

// After an edit in the inspector or in a cell, after a filter that keeps the row and after a run's batch,
// Down goes on to the string after the one chosen.
TEST_F(KeyboardOrderTest, DownGoesOnFromTheEditedString) {
    open();
    const std::vector<Press> presses{
        {"the second row", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{0}},
        {"", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"into the inspector", Qt::Key_Tab, kNone, nullptr, "inspectorTranslation", std::vector<int>{1}},
        {"an edit there", Qt::Key_unknown, kNone, "Sichern", "inspectorTranslation", std::vector<int>{1}},
        {"back to the table", Qt::Key_Tab, kShift, nullptr, "stringsTable", std::vector<int>{1}},
        {"Down after the inspector's edit", Qt::Key_Down, kNone, nullptr, "stringsTable",
         std::vector<int>{2}},
        {"", Qt::Key_Up, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"an edit in the cell", Qt::Key_unknown, kNone, "n", "translationEditor", std::vector<int>{1}},
        {"Return ends it", Qt::Key_Return, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"Down after the cell's edit", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{2}},
        {"a filter that keeps Copy, now the second row", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{1}, [this] { chosen().setSearch("o"); }},
        {"Down after the filter", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{2}},
        {"", Qt::Key_Up, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"a run's batch", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::vector<int>{1},
         [this] {
             chosen().applyBatch({{SourceString::id("Main", "e"), testing::translated("Exportieren")}},
                                 {.done = 1, .total = 1}, "de");
         }},
        {"Down after the batch", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{2}},
        {"the untranslated strings: Add, Copy, Delete and Find", Qt::Key_unknown, kNone, nullptr,
         "stringsTable", std::vector<int>{},
         [this] {
             chosen().setSearch("");
             chosen().setFilter(Workspace::Filter::untranslated);
         }},
        {"", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{0}},
        {"Copy chosen", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"a batch takes Copy out of the list: Delete, in its place, is chosen", Qt::Key_unknown, kNone,
         nullptr, "stringsTable", std::vector<int>{1}, landing({{"c", "Kopieren"}})},
        {"a key types into Delete", Qt::Key_unknown, kNone, "L", "translationEditor", std::vector<int>{1}},
        {"which leaves the list as the edit ends: Find is chosen", Qt::Key_Return, kNone, nullptr,
         "stringsTable", std::vector<int>{1}},
        {"its editor gone", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::vector<int>{1},
         [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }},
        {"every row chosen", Qt::Key_A, kControl, nullptr, "stringsTable", std::vector<int>{0, 1}},
        {"a batch takes Add out: the rest stays chosen", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{0}, landing({{"a", "Hinzufügen"}})},
        {"the changed strings: Browse, Delete and Find, Find still chosen", Qt::Key_unknown, kNone, nullptr,
         "stringsTable", std::vector<int>{2},
         [this] {
             compared({"b", "d", "f"})();
             chosen().setFilter(Workspace::Filter::changed);
         }},
        {"a comparison adds Add and Copy: Find stays chosen", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{4}, compared({"a", "b", "c", "d", "f"})},
        {"Up goes on from Find", Qt::Key_Up, kNone, nullptr, "stringsTable", std::vector<int>{3}},
        {"down to Find, the last", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{4}},
        {"one takes Find out: Delete, above it, is chosen", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{3}, compared({"a", "b", "c", "d"})},
        {"one takes Copy and Delete out, Find back in: Find, in their place, is chosen", Qt::Key_unknown,
         kNone, nullptr, "stringsTable", std::vector<int>{2}, compared({"a", "b", "f"})},
        {"a key types into Find", Qt::Key_unknown, kNone, "Q", "translationEditor"},
    };
    table()->setFocus(Qt::OtherFocusReason);
    walk(presses);
    EXPECT_EQ(textOf(SourceString::id("Main", "e")), "Exportieren");
    EXPECT_EQ(textOf(SourceString::id("Main", "d")), "L");
    EXPECT_EQ(textOf(SourceString::id("Main", "f")), "Q");
}

// A batch takes out exactly its own rows, run by run, around the one chosen; one of more runs than are
// cheap to take leaves an open editor open.
TEST_F(KeyboardOrderTest, ABatchTakesOutItsOwnRowsAroundTheChoiceAndTheEditor) {
    constexpr int items = 140;
    open({}, items);
    std::map<std::string, std::string> everyOtherItem;
    for (int item = 0; item < items; item += 2)
        everyOtherItem.emplace(itemKey(item), "Teil");
    const std::vector<Press> presses{
        {"the untranslated strings, Export chosen", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{4},
         [this] {
             chosen().setFilter(Workspace::Filter::untranslated);
             chosen().setSelection({SourceString::id("Main", "e")});
         },
         "abcdef"},
        {"a batch takes Add, Browse and Delete out", Qt::Key_unknown, kNone, nullptr, "stringsTable",
         std::vector<int>{1}, landing({{"a", "Hinzufügen"}, {"b", "Blättern"}, {"d", "Löschen"}}), "cef"},
        {"a key types into Export", Qt::Key_unknown, kNone, "X", "translationEditor", std::vector<int>{1}},
        {"a batch of many runs leaves its editor open", Qt::Key_unknown, kNone, nullptr, "translationEditor",
         std::vector<int>{1}, landing(everyOtherItem), "cef"},
    };
    table()->setFocus(Qt::OtherFocusReason);
    walk(presses);
    EXPECT_EQ(table()->rows()->rowCount(), 3 + items / 2);
}

// The main action of the footer and of the checklist's Translate card as a run starts and ends: the focus
// stays on it, whatever it turns into, and never lands in a text field.
TEST_F(KeyboardOrderTest, TheFocusStaysOnTheMainActionAsItChanges) {
    open();
    // The footer's buttons take the focus only from the one of them that held it.
    const std::vector<Press> elsewhere{
        {"a run starts", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::nullopt, translating(true)},
        {"it ends", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::nullopt, translating(false)},
        {"a row chosen", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{0}},
        {"", Qt::Key_Down, kNone, nullptr, "stringsTable", std::vector<int>{1}},
        {"its translation field", Qt::Key_Tab, kNone, nullptr, "inspectorTranslation"},
        {"a run starts", Qt::Key_unknown, kNone, nullptr, "inspectorTranslation", std::nullopt,
         translating(true)},
        {"it ends", Qt::Key_unknown, kNone, nullptr, "inspectorTranslation", std::nullopt,
         translating(false)},
    };
    table()->setFocus(Qt::OtherFocusReason);
    walk(elsewhere);

    const std::vector<Press> footer{
        {"a run starts", Qt::Key_unknown, kNone, nullptr, "stopButton", std::nullopt, translating(true)},
        {"it ends by itself", Qt::Key_unknown, kNone, nullptr, "mainActionButton", std::nullopt,
         translating(false)},
        {"another", Qt::Key_unknown, kNone, nullptr, "stopButton", std::nullopt, translating(true)},
        {"Space stops it", Qt::Key_Space, kNone, nullptr, "mainActionButton"},
    };
    window->findChild<QWidget*>("mainActionButton")->setFocus(Qt::OtherFocusReason);
    walk(footer);

    chosen().setChecklistOpen(true);
    settle();
    const std::vector<Press> checklist{
        {"a run starts", Qt::Key_unknown, kNone, nullptr, "checklistStopButton", std::nullopt,
         translating(true)},
        {"it ends by itself", Qt::Key_unknown, kNone, nullptr, "checklistTranslateButton", std::nullopt,
         translating(false)},
        {"another", Qt::Key_unknown, kNone, nullptr, "checklistStopButton", std::nullopt, translating(true)},
        {"Space stops it", Qt::Key_Space, kNone, nullptr, "checklistTranslateButton"},
    };
    window->findChild<QWidget*>("checklistTranslateButton")->setFocus(Qt::OtherFocusReason);
    walk(checklist);

    // The capture's button cannot be pressed while the capture goes; its focus stays in the checklist.
    const std::vector<Press> capture{
        {"a capture starts", Qt::Key_unknown, kNone, nullptr, "checklist", std::nullopt,
         [this] { chosen().setCapturing(true); }},
    };
    window->findChild<QWidget*>("captureContextButton")->setFocus(Qt::OtherFocusReason);
    walk(capture);
    chosen().setCapturing(false);
}

// A control that goes or greys while it has the focus, as Keep and Fix do when they act, leaves the focus
// with the chosen row of the table, or the checklist in its place, never in a text field that would take
// the next key as an edit; in the New Language sheet, with the languages.
TEST_F(KeyboardOrderTest, AControlThatGoesLeavesTheFocusWithTheChosenRow) {
    std::map<std::string, StringTranslation> translations;
    for (const char* key : {"a", "b", "c", "d", "e", "f"})
        translations.emplace(key, testing::translated(std::string("de ") + key));
    // Left in English: a possible problem.
    translations["d"] = testing::translated("Delete the file");
    translations["e"] = testing::translated("Export the list");
    open(translations);
    const std::vector<Press> presses{
        {"Delete, with a problem", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::vector<int>{3},
         [this] { chosen().setSelection({table()->rows()->idAt(3)}); }},
        {"into the callout", Qt::Key_Tab, kNone, nullptr, "problemFix"},
        {"", Qt::Key_Tab, kNone, nullptr, "problemKeep"},
        {"Keep takes the callout away", Qt::Key_Space, kNone, nullptr, "stringsTable", std::vector<int>{3}},
        {"the next string, with a problem too", Qt::Key_Down, kNone, nullptr, "stringsTable",
         std::vector<int>{4}},
        {"", Qt::Key_Tab, kNone, nullptr, "problemFix"},
        {"Fix's run greys the callout", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::vector<int>{4},
         translating(true)},
        {"", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::nullopt, translating(false)},
        {"", Qt::Key_unknown, kNone, nullptr, "inspectorRetranslate", std::nullopt,
         focusOn("inspectorRetranslate")},
        {"a run greys Retranslate", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::vector<int>{4},
         translating(true)},
        {"", Qt::Key_unknown, kNone, nullptr, "stringsTable", std::nullopt, translating(false)},
        {"the checklist", Qt::Key_unknown, kNone, nullptr, "showProblemsButton", std::nullopt,
         [this] {
             chosen().setChecklistOpen(true);
             focusOn("showProblemsButton")();
         }},
        {"the last problem kept greys Show Problems", Qt::Key_unknown, kNone, nullptr, "checklist",
         std::nullopt, [this] { chosen().keep(SourceString::id("Main", "e")); }},
        {"the New Language sheet", Qt::Key_unknown, kNone, nullptr, "languageSearch", std::nullopt,
         [this] { window->findChild<StringsView*>()->setShowNewLanguage(true); }},
        {"", Qt::Key_Down, kNone, nullptr, "languageList"},
        {"", Qt::Key_Tab, kNone, nullptr, "cancelButton"},
        {"", Qt::Key_Tab, kNone, nullptr, "createButton"},
        {"Create greys as the language chosen goes", Qt::Key_unknown, kNone, nullptr, "languageList",
         std::nullopt, [this] { window->findChild<QListWidget*>("languageList")->clearSelection(); }},
    };
    table()->setFocus(Qt::OtherFocusReason);
    walk(presses);
    EXPECT_EQ(translationOfRow(3), "Delete the file");
}

// The context sheet by keyboard: Tab follows the form as it reads, whenever its rows were made, with no
// stop that shows nothing; a term's row or section that goes leaves the focus with the style above it.
TEST_F(KeyboardOrderTest, TheContextSheetTabsInReadingOrder) {
    open();
    chosen().setTerms({{"Bookmark", "Lesezeichen"}, {"archive", "Archiv"}});
    chosen().setNotes(withNewGlossaryRow(chosen().notes()));
    window->findChild<StringsView*>()->setShowContext(true);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window->findChild<ContextSheet*>()));
    settle();
    focusOn("termsPicker")();
    const std::vector<Press> presses{
        {"Form of address", Qt::Key_Tab, kNone, nullptr, "addressPicker"},
        {"the key terms as listed", Qt::Key_Tab, kNone, nullptr, "termField_archive"},
        {"", Qt::Key_Tab, kNone, nullptr, "termField_Bookmark"},
        {"", Qt::Key_Tab, kNone, nullptr, "chooseTermsAgain"},
        {"the notes", Qt::Key_Tab, kNone, nullptr, "notesEditor"},
        {"the glossary's row", Qt::Key_Tab, kNone, nullptr, "glossaryTerm_0"},
        {"", Qt::Key_Tab, kNone, nullptr, "glossaryNote_0"},
        {"", Qt::Key_Tab, kNone, nullptr, "glossaryKeep_0"},
        {"", Qt::Key_Tab, kNone, nullptr, "addGlossaryTerm"},
        {"", Qt::Key_Tab, kNone, nullptr, "contextDone"},
        {"around to the top, no stop between", Qt::Key_Tab, kNone, nullptr, "termsPicker"},
        {"a term's field clicked", Qt::Key_unknown, kNone, nullptr, "termField_Bookmark", std::nullopt,
         focusOn("termField_Bookmark", Qt::MouseFocusReason)},
        {"Tab goes on below it", Qt::Key_Tab, kNone, nullptr, "chooseTermsAgain"},
        {"", Qt::Key_Tab, kShift, nullptr, "termField_Bookmark"},
        {"", Qt::Key_A, kControl, nullptr, "termField_Bookmark"},
        {"emptying the field takes its row away", Qt::Key_Backspace, kNone, nullptr, "addressPicker"},
        {"", Qt::Key_unknown, kNone, nullptr, "chooseTermsAgain", std::nullopt, focusOn("chooseTermsAgain")},
        {"Choose Again takes the section away", Qt::Key_Space, kNone, nullptr, "addressPicker"},
    };
    walk(presses);
    EXPECT_TRUE(chosen().sortedTerms().empty());
}

// Tab from a control that Tab does not stop at, which the mouse or the program gave the focus, goes on to
// the next control in reading order, Shift+Tab to the one before.
TEST_F(KeyboardOrderTest, TabGoesOnFromAControlThatIsNoStop) {
    open();
    struct From {
        const char* widget;
        bool forward;
        const char* focus;
    };
    // With no row chosen the inspector has no control Tab stops at: the footer comes next.
    const std::vector<From> cases{
        {"stringInspector", true, "modelPicker"},
        {"inspectorEnglish", true, "modelPicker"},
        {"inspectorEnglish", false, "stringsTable"},
    };
    for (const From& from : cases) {
        SCOPED_TRACE(std::string(from.widget) + (from.forward ? " Tab" : " Shift+Tab"));
        auto* widget = window->findChild<QWidget*>(from.widget);
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(focusName(), from.widget);
        QTest::keyClick(widget, Qt::Key_Tab, from.forward ? kNone : kShift);
        EXPECT_EQ(focusName(), from.focus);
    }
}

} // namespace
} // namespace orvel
