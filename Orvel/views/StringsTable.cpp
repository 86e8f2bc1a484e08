#include "Orvel/views/StringsTable.h"

#include "Orvel/state/Workspace.h"
#include "Orvel/views/FirstRowOnArrow.h"
#include "Orvel/views/SourceCell.h"
#include "Orvel/views/StringsTableModel.h"
#include "Orvel/views/TranslationCell.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <array>

namespace orvel {

namespace {

constexpr int kRowPadding = 8;

} // namespace

StringsTable::StringsTable(Workspace& workspace, QWidget* parent)
    : QTableView(parent), m_workspace(workspace), m_model(new StringsTableModel(workspace, this)),
      m_cell(new TranslationCell(workspace, this)) {
    setObjectName(QStringLiteral("stringsTable"));
    setModel(m_model);
    setItemDelegateForColumn(StringsTableModel::SourceColumn, new SourceCell(this));
    setItemDelegateForColumn(StringsTableModel::TranslationColumn, m_cell);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setShowGrid(false);
    setWordWrap(false);
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideRight);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the table for the window's next part; the arrow keys move from row to row.
    setTabKeyNavigation(false);
    FirstRowOnArrow::install(this);

    // Fixed heights and widths: a table of tens of thousands of rows never measures its contents.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() * SourceCell::kLines + kRowPadding);
    QHeaderView* columns = horizontalHeader();
    columns->setMinimumSectionSize(kWhereMinimum);
    columns->setSectionResizeMode(StringsTableModel::SourceColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(StringsTableModel::TranslationColumn, QHeaderView::Stretch);
    columns->setSectionResizeMode(StringsTableModel::WhereColumn, QHeaderView::Interactive);
    columns->resizeSection(StringsTableModel::WhereColumn, kWhereIdeal);
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Rows are chosen, never columns. A header that shares the table's choice asks of every chosen row
    // whether its whole column is chosen at each redraw; one of its own stays empty.
    columns->setHighlightSections(false);
    columns->setSelectionModel(new QItemSelectionModel(m_model, columns));

    // The editor may close while the table is destroyed; only the rows are needed then.
    connect(m_cell, &TranslationCell::editorOpened, m_model,
            [rows = m_model](const QString& id) { rows->holdRow(id.toStdString()); });
    connect(m_cell, &TranslationCell::editorClosed, m_model,
            [rows = m_model](const QString& id) { rows->releaseRow(id.toStdString()); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &StringsTable::storeSelection);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = currentIndex();
        m_currentId = current.isValid() ? m_model->idAt(current.row()) : std::string();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        const std::pair<int, std::string> list = shownList();
        const bool sameList = std::exchange(m_listShown, list) == list;
        showSelection();
        if (sameList && m_workspace.selection().contains(m_currentId))
            chooseNeighbourOf(m_currentId);
    });
    // Rows leaving the list one by one take their part of the selection with them; the workspace's choice
    // is not written back for each, only once they are all taken.
    connect(m_model, &StringsTableModel::takingChangedRows, this, [this] {
        m_taking = true;
        m_leftChosen.clear();
    });
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                for (int row = first; m_taking && m_leftChosen.empty() && row <= last; ++row)
                    if (m_workspace.selection().contains(m_model->idAt(row)))
                        m_leftChosen = m_model->idAt(row);
            });
    connect(m_model, &StringsTableModel::changedRowsTaken, this, [this] {
        if (!m_leftChosen.empty())
            joinChosenRanges();
        m_taking = false;
        if (!m_leftChosen.empty())
            chooseNeighbourOf(std::exchange(m_leftChosen, std::string()));
    });
    connect(&workspace, &Workspace::selectionChanged, this, &StringsTable::showSelection);
    m_listShown = shownList();
    showSelection();
}

std::pair<int, std::string> StringsTable::shownList() const {
    return {static_cast<int>(m_workspace.filter()), m_workspace.search()};
}

StringsTable::~StringsTable() {
    // An editor closing as the table goes resets the rows; the half-destroyed table hears nothing of it.
    disconnect(m_model, nullptr, this, nullptr);
    disconnect(selectionModel(), nullptr, this, nullptr);
}

bool StringsTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool byKey = trigger == AnyKeyPressed || trigger == EditKeyPressed;
    // A command key such as Ctrl+Space keeps its meaning for the rows and types nothing.
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (byKey && event && event->type() == QEvent::KeyPress &&
        (static_cast<QKeyEvent*>(event)->modifiers() & commands))
        return false;
    // A key edits the one row the highlight and the inspector show; with several chosen, or none, it
    // edits nothing, and no search by the key's letter chooses a row for the next key to edit either.
    if (byKey && !isOnlyChosenRow(index))
        return trigger == AnyKeyPressed;
    if (trigger != AnyKeyPressed || !event)
        return QTableView::edit(index, trigger, event);
    // The view opens a line editor with its whole text selected, which the key would replace.
    if (!QTableView::edit(index, trigger, nullptr))
        return false;
    auto* field = qobject_cast<QLineEdit*>(indexWidget(index));
    if (!field)
        return true;
    field->deselect();
    field->end(false);
    bool types = event->type() == QEvent::InputMethod;
    if (event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Backspace, Delete and the like only open the editor.
        types = !text.isEmpty() && text.at(0).isPrint();
    }
    if (types)
        QCoreApplication::sendEvent(field, event);
    return true;
}

bool StringsTable::isOnlyChosenRow(const QModelIndex& index) const {
    const Workspace::Selection& chosen = m_workspace.selection();
    return index.isValid() && chosen.size() == 1 && *chosen.begin() == m_model->idAt(index.row());
}

void StringsTable::keyPressEvent(QKeyEvent* event) {
    // The view lets Backspace and Delete by; here they open the chosen row's editor, which erases
    // nothing until the next key.
    const bool erases = event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    if (erases && state() != EditingState && edit(currentIndex(), AnyKeyPressed, event))
        return;
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags StringsTable::selectionCommand(const QModelIndex& index,
                                                                   const QEvent* event) const {
    // Ctrl with an arrow, Home, End or a page key moves the chosen row as the key alone does, instead of
    // a current cell apart from it, where the next key typed would edit a row nobody sees chosen.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        static constexpr std::array moves{Qt::Key_Up,  Qt::Key_Down,   Qt::Key_Home,
                                          Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown};
        const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
        if (held == Qt::ControlModifier && std::find(moves.begin(), moves.end(), key->key()) != moves.end())
            return QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

void StringsTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::RevertModelCache)
        m_cell->revert(editor);
    const bool tabbed =
        hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tabbed ? QAbstractItemDelegate::NoHint : hint);
    if (tabbed)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
}

void StringsTable::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid() && current.column() != StringsTableModel::TranslationColumn)
        selectionModel()->setCurrentIndex(current.siblingAtColumn(StringsTableModel::TranslationColumn),
                                          QItemSelectionModel::NoUpdate);
}

void StringsTable::showSelection() {
    if (m_syncing)
        return;
    m_syncing = true;
    std::vector<int> shown;
    for (const std::string& id : m_workspace.selection())
        if (const int row = m_model->rowOf(id); row >= 0)
            shown.push_back(row);
    std::sort(shown.begin(), shown.end());
    // One range per run of neighbouring rows: a selection of every row is one range, which every later
    // look at the selection (a redraw, a row removed) walks at once.
    QItemSelection rows;
    for (std::size_t first = 0; first < shown.size();) {
        std::size_t last = first;
        while (last + 1 < shown.size() && shown[last + 1] == shown[last] + 1)
            ++last;
        rows.select(m_model->index(shown[first], 0),
                    m_model->index(shown[last], StringsTableModel::ColumnCount - 1));
        first = last + 1;
    }
    selectionModel()->select(rows, QItemSelectionModel::ClearAndSelect);
    keepCurrentRow();
    m_syncing = false;
}

void StringsTable::joinChosenRanges() {
    QItemSelection ranges = selectionModel()->selection();
    std::sort(ranges.begin(), ranges.end(),
              [](const QItemSelectionRange& a, const QItemSelectionRange& b) { return a.top() < b.top(); });
    QItemSelection joined;
    for (const QItemSelectionRange& range : ranges) {
        if (!joined.isEmpty() && joined.back().bottom() + 1 >= range.top())
            joined.back() = QItemSelectionRange(
                joined.back().topLeft(),
                m_model->index(std::max(joined.back().bottom(), range.bottom()), joined.back().right()));
        else
            joined.push_back(range);
    }
    if (joined.size() < ranges.size())
        selectionModel()->select(joined, QItemSelectionModel::ClearAndSelect);
}

void StringsTable::chooseNeighbourOf(const std::string& left) {
    if (selectionModel()->hasSelection())
        return;
    const int row = m_model->nearestRow(left);
    if (row < 0)
        return;
    const QModelIndex neighbour = m_model->index(row, StringsTableModel::TranslationColumn);
    selectionModel()->setCurrentIndex(neighbour, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
}

void StringsTable::keepCurrentRow() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isRowSelected(current.row()))
        return;
    int row = m_currentId.empty() ? -1 : m_model->rowOf(m_currentId);
    if (row < 0 || !selectionModel()->isRowSelected(row)) {
        const QModelIndexList chosen = selectionModel()->selectedRows();
        row = -1;
        for (const QModelIndex& index : chosen)
            if (row < 0 || index.row() < row)
                row = index.row();
    }
    if (row >= 0)
        selectionModel()->setCurrentIndex(m_model->index(row, StringsTableModel::TranslationColumn),
                                          QItemSelectionModel::NoUpdate);
}

void StringsTable::storeSelection() {
    if (m_syncing || m_taking)
        return;
    m_syncing = true;
    Workspace::Selection chosen;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        chosen.insert(m_model->idAt(row.row()));
    m_workspace.setSelection(std::move(chosen));
    m_syncing = false;
}

} // namespace orvel
