#pragma once
// The rows of the strings table: the workspace's visible strings, read once per change of the string
// list (never per cell), in three columns: the English, the translation and where the string was seen.
//
// Rows whose translations changed (an edit, a run's batch), or whose strings entered or left the changes
// (a comparison landing), are read again alone: they are drawn again, or inserted or removed where they
// enter or leave the filter, neighbours together, so that what they cost follows them, not the app, and
// the rows chosen stay chosen. Everything else reads the rows again whole.
//
// A row whose translation is being edited stays in the table while its editor is open, even when the
// edit takes it out of the filter or the search: it is read again once the editor closes. Otherwise the
// first keystroke would remove the row and its editor with it.

#include <QAbstractTableModel>

#include <cstddef>
#include <string>
#include <vector>

namespace orvel {

class Workspace;
struct SourceString;
struct StringTranslation;

class StringsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { SourceColumn, TranslationColumn, WhereColumn, ColumnCount };
    // The string id of the row, as a QString.
    static constexpr int IdRole = Qt::UserRole + 1;

    explicit StringsTableModel(Workspace& workspace, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    const SourceString& sourceAt(int row) const { return *m_rows.at(static_cast<std::size_t>(row)); }
    std::string idAt(int row) const;
    // The row of the string id, or -1.
    int rowOf(const std::string& id) const;
    // The row of the string id, else the first row after where it would stand, else the last; -1 without
    // rows or for an id that names no string.
    int nearestRow(const std::string& id) const;

    // Holds the rows as they are while the row of `id` is edited.
    void holdRow(const std::string& id);
    // The editor of `id` closed: the rows are read again if they changed meanwhile.
    void releaseRow(const std::string& id);
    bool isHolding() const { return !m_held.empty(); }

  signals:
    // Rows that changed in the workspace are about to be taken, some perhaps removed or inserted run by run,
    // and then were.
    void takingChangedRows();
    void changedRowsTaken();

  private:
    void stringListChanged();
    void reload();
    // The translation of the string at `row`, looked up by its place among the workspace's strings: the
    // view asks for it of every row and column whenever it checks what is chosen.
    const StringTranslation* translationAt(int row) const;
    // Reads the rows at `rows` of the workspace's strings again.
    void rowsChanged(const std::vector<std::size_t>& rows);
    // What becomes of one changed row: kept as it is (not listed before or after), drawn again, removed
    // or inserted at `position` among the rows as they stood before any of them was taken.
    enum class Fate { stays, drawn, removed, inserted };
    struct Step {
        Fate fate;
        int position;
        const SourceString* string;
        // Taken together with the step `before` it, as one run of neighbouring rows.
        bool follows(const Step& before) const;
        bool movesRows() const { return fate == Fate::removed || fate == Fate::inserted; }
    };
    // A run of rows inserted or removed costs the view about as much as reading this many strings into a
    // whole new list (measured at 50,000 strings, 10,000 of them listed, one or all of them chosen).
    static constexpr std::size_t stringsPerRun = 128;
    // Putting one chosen row back after such a reading costs about as much as reading this many strings.
    static constexpr std::size_t stringsPerChosenRow = 5;
    // So few runs cost the view little (under a millisecond with 10,000 rows listed) and keep it exactly as
    // it stood.
    static constexpr std::size_t cheapRuns = 64;

    Workspace& m_workspace;
    std::vector<const SourceString*> m_rows;
    std::string m_held;
    bool m_staleWhileHeld = false;
    // The strings were read again: the row pointers are gone, so a held row cannot stay.
    bool m_stringsReplaced = false;
};

} // namespace orvel
