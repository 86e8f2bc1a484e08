#include "Orvel/views/StringsTableModel.h"

#include "Orvel/state/Workspace.h"
#include "Orvel/views/Palette.h"
#include "Orvel/views/PlainText.h"
#include "Orvel/views/TextKeys.h"

#include <algorithm>
#include <functional>

namespace orvel {

StringsTableModel::StringsTableModel(Workspace& workspace, QObject* parent)
    : QAbstractTableModel(parent), m_workspace(workspace), m_rows(workspace.visibleStrings()) {
    connect(&workspace, &Workspace::stringsChanged, this, [this] { m_stringsReplaced = true; });
    connect(&workspace, &Workspace::stringListChanged, this, &StringsTableModel::stringListChanged);
    connect(&workspace, &Workspace::rowsChanged, this, &StringsTableModel::rowsChanged);
}

int StringsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int StringsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

std::string StringsTableModel::idAt(int row) const {
    return sourceAt(row).id();
}

int StringsTableModel::rowOf(const std::string& id) const {
    const int row = nearestRow(id);
    return row >= 0 && m_rows[static_cast<std::size_t>(row)] == m_workspace.source(id) ? row : -1;
}

int StringsTableModel::nearestRow(const std::string& id) const {
    const SourceString* string = m_workspace.source(id);
    if (!string || m_rows.empty())
        return -1;
    // The rows keep the order of the workspace's strings, whose addresses follow it.
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), string, std::less<>());
    return static_cast<int>(std::min(found - m_rows.begin(), static_cast<std::ptrdiff_t>(m_rows.size()) - 1));
}

QVariant StringsTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SourceString& source = sourceAt(index.row());
    if (role == IdRole)
        return QString::fromStdString(source.id());
    switch (index.column()) {
    case SourceColumn:
        if (role == Qt::DisplayRole)
            return QString::fromStdString(source.text);
        if (role == Qt::ToolTipRole)
            return escapedToolTip(QString::fromStdString(source.text));
        break;
    case TranslationColumn:
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            const StringTranslation* translation = translationAt(index.row());
            if (!translation)
                return QString();
            return QString::fromStdString(role == Qt::EditRole || !translation->plural
                                              ? translation->text.value_or(std::string())
                                              : translation->displayText());
        }
        break;
    case WhereColumn: {
        if (role != Qt::DisplayRole && role != Qt::ForegroundRole)
            break;
        const std::optional<std::string> summary = m_workspace.context().summary(source.id());
        if (role == Qt::ForegroundRole)
            return summary ? Palette::secondary() : Palette::tertiary();
        return summary ? QString::fromStdString(*summary) : localized("Not seen yet");
    }
    default:
        break;
    }
    return {};
}

const StringTranslation* StringsTableModel::translationAt(int row) const {
    return m_workspace.translationOfRow(static_cast<std::size_t>(&sourceAt(row) - m_workspace.strings().data()));
}

QVariant StringsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case SourceColumn:
        return localized("Source");
    case TranslationColumn:
        return localized("Translation");
    case WhereColumn:
        return localized("Where");
    default:
        return {};
    }
}

Qt::ItemFlags StringsTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // Without a project (one still being read or handed over) an edit would have nowhere to go.
    if (index.isValid() && index.column() == TranslationColumn && m_workspace.project()) {
        const StringTranslation* translation = translationAt(index.row());
        if (!translation || !translation->plural)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

void StringsTableModel::holdRow(const std::string& id) {
    m_held = id;
}

void StringsTableModel::releaseRow(const std::string& id) {
    if (m_held != id)
        return;
    m_held.clear();
    if (m_staleWhileHeld) {
        reload();
        return;
    }
    // The edit, or a batch meanwhile, may have taken the row out of the list.
    if (const SourceString* string = m_workspace.source(id))
        rowsChanged({static_cast<std::size_t>(string - m_workspace.strings().data())});
}

void StringsTableModel::stringListChanged() {
    if (!m_held.empty() && !m_stringsReplaced) {
        // The held row's editor stays; only what the cells show is drawn again.
        m_staleWhileHeld = true;
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
        return;
    }
    reload();
}

void StringsTableModel::rowsChanged(const std::vector<std::size_t>& changed) {
    std::vector<std::size_t> rows = changed;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Where each row goes, found in the rows as they stand, which keep the order of the strings.
    const std::vector<SourceString>& strings = m_workspace.strings();
    std::vector<Step> steps;
    steps.reserve(rows.size());
    auto from = m_rows.begin();
    for (const std::size_t row : rows) {
        const SourceString* string = &strings[row];
        from = std::lower_bound(from, m_rows.end(), string, std::less<>());
        const bool shown = from != m_rows.end() && *from == string;
        // While the whole list waits to be read again, the rows are only drawn again.
        const bool kept = shown && (m_staleWhileHeld || (!m_held.empty() && string->id() == m_held));
        const bool listed = kept || m_workspace.isListed(row);
        Fate fate = Fate::stays;
        if (shown)
            fate = listed ? Fate::drawn : Fate::removed;
        else if (listed && !m_staleWhileHeld)
            fate = Fate::inserted;
        steps.push_back({fate, static_cast<int>(from - m_rows.begin()), string});
    }
    // Neighbours that go the same way go together: the view pays for each insertion or removal as much
    // for one row as for many. Past a point one reading of the whole list costs the view less than the
    // runs, and the table puts the choice back by string; not while a row's editor is open, which it
    // would close, nor for a few runs, which keep the view exactly as it stood.
    std::size_t runs = 0;
    for (std::size_t step = 0; step < steps.size(); ++step)
        if (steps[step].movesRows() && (step == 0 || !steps[step].follows(steps[step - 1])))
            ++runs;
    const std::size_t readingCost = strings.size() + m_workspace.selection().size() * stringsPerChosenRow;
    if (m_held.empty() && runs > cheapRuns && runs * stringsPerRun > readingCost) {
        reload();
        return;
    }
    emit takingChangedRows();
    int shift = 0;
    for (std::size_t first = 0; first < steps.size();) {
        std::size_t end = first + 1;
        while (end < steps.size() && steps[end].follows(steps[end - 1]))
            ++end;
        const int position = steps[first].position + shift;
        const int count = static_cast<int>(end - first);
        switch (steps[first].fate) {
        case Fate::drawn:
            emit dataChanged(index(position, 0), index(position + count - 1, ColumnCount - 1));
            break;
        case Fate::removed:
            beginRemoveRows({}, position, position + count - 1);
            m_rows.erase(m_rows.begin() + position, m_rows.begin() + position + count);
            endRemoveRows();
            shift -= count;
            break;
        case Fate::inserted: {
            beginInsertRows({}, position, position + count - 1);
            std::vector<const SourceString*> entering;
            entering.reserve(static_cast<std::size_t>(count));
            for (std::size_t step = first; step < end; ++step)
                entering.push_back(steps[step].string);
            m_rows.insert(m_rows.begin() + position, entering.begin(), entering.end());
            endInsertRows();
            shift += count;
            break;
        }
        case Fate::stays:
            break;
        }
        first = end;
    }
    emit changedRowsTaken();
}

bool StringsTableModel::Step::follows(const Step& before) const {
    if (fate != before.fate)
        return false;
    switch (fate) {
    case Fate::drawn:
    case Fate::removed:
        return position == before.position + 1;
    case Fate::inserted:
        return position == before.position;
    case Fate::stays:
        return false;
    }
    return false;
}

void StringsTableModel::reload() {
    beginResetModel();
    m_rows = m_workspace.visibleStrings();
    m_held.clear();
    m_staleWhileHeld = false;
    m_stringsReplaced = false;
    endResetModel();
}

} // namespace orvel
