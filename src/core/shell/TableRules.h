// The rules of a window that keeps one table of the signed-on user's database: the connection, the one
// cursor, opening and closing them, and the save and the delete every such window runs the same way.
#pragma once

#include "core/shell/DataRules.h"
#include "storage/Database.h"
#include "storage/Filter.h"
#include "storage/TableCursor.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

class TableRules : public DataRules {
public:
    ~TableRules() override;
    TableRules(const TableRules&) = delete;
    TableRules& operator=(const TableRules&) = delete;

    // Lets go of the cursor and the connection. Rules that keep more state while open add to it.
    void close() override;
    TableCursor* cursor() override { return m_cursor.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // Posts the row being edited in one transaction, after the rules' own check (checkRow); nothing while
    // browsing. A refusal of the check is returned as it is. When the file refuses the write, nothing is
    // kept and the row stays in editing with what the user typed, to be saved again or cancelled; the
    // refusal says why, after saveFailedPrefix().
    Outcome save() override;
    // Leaves editing and shows the row as stored now: another window may have moved it (a balance an
    // expense or a transfer changed) while it was being edited here.
    Outcome cancel() override;

protected:
    TableRules(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

    // The columns stamped with the time a row is created and each time it is written; empty for none.
    struct Stamps {
        QString created;
        QString updated;
    };
    // Connects and opens `table` with the filter and order; any earlier cursor and connection are let go
    // first. A failed connection follows the sign-on status rule and leaves the rules without a cursor,
    // as does a table that cannot be opened. False when there is no cursor.
    bool openTable(const QString& table, const Filter& filter, const QString& order, const Stamps& stamps);
    // Opens the cursor again with another filter, staying on the row shown when it is still listed.
    void reopenWith(const Filter& filter);

    // The save's skeleton: in one transaction, `edit` (the rules' own change of the row, such as a total
    // worked out from other tables; it puts the row in editing) runs, then the post with its check.
    Outcome postInTransaction(const std::function<void(Database&, TableCursor&)>& edit = {});

    // Fills the defaults of a row the cursor appends (the creation stamp is the base's).
    virtual void newRecord(TableCursor&) {}
    // The rules' own checks and derived columns before a row is written, inside the save's transaction;
    // the update stamp follows a check that passes. A refusal keeps the edit.
    virtual Outcome checkRow(TableCursor&) { return Outcome::done(); }
    // Put before a storage error's text when the file refuses a save or a delete.
    virtual QString saveFailedPrefix() const { return {}; }
    virtual QString deleteFailedPrefix() const { return {}; }

    // A row being inserted and never posted is dropped (through cancel()); false when the row is stored.
    bool dropUnposted();
    // Removes the stored current row, and whatever `dependents` writes with it, in one transaction. When
    // the file refuses, the rows are read again as stored and the refusal says why.
    Outcome removeStored(const std::function<void(Database&)>& dependents = {});

    // Starts editing the current row when it is not being edited; false when there is no row.
    bool startEditing();
    // Whether a row of the user in `table` carries `stored` in `column` (trimmed, or exactly as stored when
    // it has blanks around it). An empty value names nothing; a table that cannot be read does not count.
    bool carriedBy(const QString& table, const QString& userColumn, const QString& column, const QString& stored);

    // The time stamp written into created and updated columns.
    static QString stamp();
    // A typed amount: empty is zero; nullopt when the text is not a number.
    static std::optional<double> typedAmount(const QString& text);
    // The refusal of a typed amount that is not one ("<caption> must be an amount, such as 1250.00").
    static Outcome notAnAmount(const QString& caption, const QString& column);
    // A typed date as its day's midnight; nullopt when the text is not a date.
    static std::optional<QDateTime> typedDay(const QString& text);

    AppState& m_state;
    Asker& m_ask;

private:
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_cursor;
    Stamps m_stamps;
    Outcome m_refusal;
};

}  // namespace tb
