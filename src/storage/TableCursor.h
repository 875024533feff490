// A window's view of one table: its rows under a filter in an order, with navigation and editing of one row.
#pragma once

#include "storage/Database.h"
#include "storage/Filter.h"
#include "storage/Listeners.h"
#include "storage/TableDef.h"
#include "storage/ViewKeys.h"

#include <QDateTime>
#include <QHash>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tb {

// Only the row numbers of the rows in view are loaded when the cursor opens; the rows themselves are read
// in small blocks as they are asked for, so opening and scrolling stay fast on a table of many rows.
// A cursor opened at the end loads only the row numbers of the last rows, so that a window showing the
// newest rows of decades of transactions opens in the same time as one over a single year. From then on it
// holds a window of the view: the rows before and after it are read when something needs them (scrolling
// up or down past the loaded rows), and a move far away (first, last, a search, a row not loaded, a new
// order) reads a window around the row it goes to by an index seek, so that none of these costs more on
// a table of a million rows than on one of a thousand.
class TableCursor final {
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Keys = std::vector<std::pair<QString, QVariant>>;

    TableCursor(Database& db, const TableDef& table);
    TableCursor(Database& db, const QString& tableName);
    TableCursor(const TableCursor&) = delete;
    TableCursor& operator=(const TableCursor&) = delete;

    // Opens (or reopens) on the rows that pass `filter`, sorted by `order` ("COL1;COL2"). Positions on the
    // first row.
    void open(const Filter& filter = {}, const QString& order = {});
    // Opens on the last `rows` rows in view only, positioned on the last one. The cursor then keeps a
    // window of the view (see above); count() and positions are those of the loaded rows.
    void openAtEnd(const Filter& filter, const QString& order, int rows = kTailRows);
    static constexpr int kTailRows = 256;  // rows read on each side of a row moved to, or at an end
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    const TableDef& table() const { return *m_table; }
    Database& database() const { return *m_db; }
    const Filter& filter() const { return m_filter; }
    QString order() const { return m_order; }

    // Rows loaded: every row in view, unless the cursor was opened at the end and has rows before or after.
    int count() const { return int(m_keys.size()); }
    bool isEmpty() const { return m_keys.empty(); }
    // Rows in view not yet loaded before or after the loaded ones (only after openAtEnd).
    bool hasRowsBefore() const { return m_headMissing; }
    bool hasRowsAfter() const { return m_tailMissing; }
    // Loads up to `rows` more rows before the loaded ones; returns how many came (0 when none are left).
    // Positions keep pointing at the same rows: they move up by the number added. Each block is one seek
    // from the first loaded row. When the view's end is no longer where it was (rows written elsewhere),
    // a window around the current row is read afresh and afterRowsLoaded reports -1.
    int fetchBefore(int rows);
    // Loads up to `rows` more rows after the loaded ones; positions stay. Returns how many came.
    int fetchAfter(int rows);
    // Loads every row of the view.
    void fetchAll();
    // Index of the current row, -1 when there is none.
    int position() const { return m_pos; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }

    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int position);
    // Moves to the first row (in the current order) whose columns equal the given values exactly; stays
    // put and returns false when none does.
    bool locate(const Keys& keys);
    // Moves to the first row (in the current order) whose column's text begins with `prefix`, letter case
    // respected; stays put and returns false when none does. One index seek when the column leads the
    // order after the columns the filter holds to one value (the user column).
    bool locatePrefix(const QString& column, const QString& prefix);
    // Moves to a row by its row number; false when it is not in view.
    bool moveToRowId(qint64 rowId);

    // The current row's value (the edit buffer's while editing).
    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    double number(const QString& column) const { return value(column).toDouble(); }
    bool boolean(const QString& column) const { return value(column).toLongLong() != 0; }
    QDateTime dateTime(const QString& column) const;
    bool isNull(const QString& column) const;
    // A row's value by position, for grids.
    QVariant valueAt(int position, int column) const;
    // The same from memory only, never reading the file; nothing when the row is not held.
    std::optional<QVariant> heldValueAt(int position, int column) const;
    qint64 rowId() const;  // of the current row; 0 when there is none or it is being inserted
    qint64 rowIdAt(int position) const { return m_keys[size_t(position)]; }

    // Editing. setValue is only allowed between append()/edit() and post()/cancel().
    void append();
    void edit();
    // Edits the current row, or appends one when the view is empty: the one row a key stands for, whether
    // it is there yet or not. True when it appended, for the caller to fill what only a new row gets.
    bool editOrAppend() {
        if (isEmpty()) {
            append();
            return true;
        }
        edit();
        return false;
    }
    void setValue(const QString& column, const QVariant& value);
    bool isModified(const QString& column) const;
    // Runs the before-post hook (which may refuse: the row then stays in editing and false is returned),
    // writes the row, moves to it in the current order, then runs the after-post hook.
    bool post();
    void cancel();
    // Deletes the current row and moves to the row that followed it (or the new last row).
    void remove();

    // Changes the order keeping the same current row (a cursor opened at the end reads a window around it).
    void setOrder(const QString& order);
    // Reloads the rows in view (after writes made elsewhere), keeping the current row where possible (a
    // cursor opened at the end reads as many rows around it as it had).
    void refresh();
    // Rows held in memory (at most a few thousand, however many are read or written).
    int cachedRows() const { return int(m_cache.size()); }
    // Forgets a cached row so that it is read again (after a write made elsewhere to that row).
    void invalidate(qint64 rowId) { m_cache.remove(rowId); }

    // Number of rows of the table that pass a filter.
    static int countRows(Database& db, const TableDef& table, const Filter& filter);

    std::function<void(TableCursor&)> onNewRecord;  // fills the defaults of an appended row
    std::function<bool(TableCursor&)> beforePost;   // checks and derived columns; false refuses the save
    std::function<void(TableCursor&)> afterPost;
    // What the cursor tells whoever listens (the grid, the window's rules, both): each keeps the
    // subscription `listen` returns for as long as it wants to hear.
    Listeners<TableCursor&> scrolled;  // the current row changed
    // Rows were loaded in front of the loaded ones (`added` of them), or, with added < 0, the loaded rows
    // were read afresh and every position may have changed. Told before `scrolled` of the same move.
    Listeners<TableCursor&, int> rowsLoaded;
    // Rows were loaded after the loaded ones (`added` of them); no position changed.
    Listeners<TableCursor&, int> rowsAppended;

private:
    using Row = std::vector<QVariant>;
    const Row* rowAt(int position) const;
    void cacheRow(qint64 id, Row row);
    void prepareOpen(const Filter& filter, const QString& order);
    void loadKeys();
    void loadHead(int rows);
    void loadTail(int rows);
    void loadEnd(bool last);
    // Loads up to `before` rows before the place of a row and `after` rows after it, with the row itself
    // when it is in view; returns the row's position (or that of the row that follows its place).
    int loadAround(qint64 rowId, const ViewKeys::Key& key, bool inView, int before, int after);
    // Loads a window around a row: the row when still in view, else the row now in its place.
    int reopenAt(qint64 rowId, int before, int after);
    // Reads the window around the current row afresh with `more` rows before or after it.
    void reloadWindow(int moreBefore, int moreAfter);
    // False when the view's first (or last) row is no longer the loaded one: rows were written elsewhere.
    bool endUnchanged(bool last) const;
    // fetchBefore, or with `last` fetchAfter, once the cursor is known to browse.
    int fetchMore(bool last, int rows);
    void tellRowsLoaded(int added);
    void tellRowsAppended(int added);
    void placeAfterWrite(qint64 rowId, int fallback);
    bool sortsBefore(const Row& a, qint64 aId, const Row& b, qint64 bId) const;
    // The first (or last) loaded row becomes the current one, at the start (or end) of the view; none
    // when nothing is loaded. The caller tells the move.
    void standOnFirst();
    void standOnLast();
    void tellScrolled();
    void requireBrowse(const char* what) const;
    static void refuseWhileEditing(bool editing, const char* what);

    Database* m_db;
    const TableDef* m_table;
    State m_state = State::Inactive;
    Filter m_filter;
    QString m_order;
    std::vector<int> m_orderCols;
    std::optional<ViewKeys> m_view;
    QString m_selectList;

    std::vector<qint64> m_keys;
    bool m_windowed = false;  // opened at the end: keeps a window of the view, never reads it whole
    bool m_headMissing = false;
    bool m_tailMissing = false;
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;

    mutable QHash<qint64, Row> m_cache;
    Row m_buffer;
    std::vector<bool> m_modified;
};

}  // namespace tb
