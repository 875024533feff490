// What every window of numbered money rows shares, whatever the family: its rows opened at the newest,
// the next ten-digit number, new rows, typed amounts and dates, the save that checks a row and writes it
// with everything it moves in one transaction, the delete, the orders with their search, and an error
// that keeps the window open until a save succeeds. The family's description says what differs.
#pragma once

#include "core/shell/DataRules.h"
#include "core/shell/TypedInput.h"
#include "core/transactions/TransactionFamily.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

class TransactionRules : public DataRules {
public:
    TransactionRules(AppState& state, Asker& ask, TransactionFamily family);
    ~TransactionRules() override;
    TransactionRules(const TransactionRules&) = delete;
    TransactionRules& operator=(const TransactionRules&) = delete;

    // Window shown: connects, opens the family's rows in number order at the newest ones, reads the next
    // number and the lists, forgets an error left from an earlier show, then shows a new row when there
    // is none and otherwise the row firstRow() chooses. A failed connection follows the sign-on status
    // rule and leaves the window without rows.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_rows.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }
    const TransactionFamily& family() const { return m_family; }

    // A new row with the next number and the family's defaults; a pending edit is saved first.
    Outcome newRow() override;
    // Checks the row, then writes it with everything it moves in one transaction. A refusal or a failure
    // changes nothing and leaves the row in editing, its message kept until a save succeeds.
    Outcome save() override;
    // Asks (the family's question), then deletes the stored row with what it moved; a new row is dropped.
    Outcome deleteCurrent() override;
    // Drops the pending edit; nothing is left waiting to be saved.
    Outcome cancel() override;
    // Reads the rows and the lists again, staying on the row shown; a pending edit is saved first.
    Outcome refresh() override;
    // Refused while a refused save waits to be corrected: the error shows again in the status line.
    Outcome canClose() override;
    // Whether the row being edited holds changes of the user's not saved yet (or a refused save); a row
    // only opened for editing, or a new row not touched, holds none.
    bool hasPendingEdit() override;

    // ---- order and search ----
    // The order in force, by the family's Sort.
    int sortIndex() const { return m_sort; }
    // Changes the order keeping the current row where it can; a pending edit is saved first.
    Outcome setSortIndex(int order);
    // Switches to order `order`, then moves to the first row in that order whose searched column begins
    // with `prefix` (letter case counts). No such row leaves the row where it was and is no refusal;
    // `found` tells. Refused when the pending edit cannot be saved.
    Outcome findIn(int order, const QString& prefix, bool* found = nullptr);

    // ---- window state ----
    qint64 nextNumber() const { return m_nextNumber; }
    bool isNewRow() const { return m_rows && m_rows->state() == TableCursor::State::Insert; }
    // The message of the last refused save, until a save succeeds or the edit is cancelled.
    const QString& pendingError() const { return m_pending; }
    // What the status line shows: a refusal told there, and the pending error when closing is refused.
    const QString& statusLine() const { return m_status; }
    // A field got the focus: the next save stamps the row's update time.
    void fieldFocused() { m_fieldFocused = true; }

protected:
    // ---- what each family adds to the shared steps ----
    // The window opens: the family forgets what it kept of an earlier show.
    virtual void opening() {}
    // Reads the family's pick lists (called when the window opens and on refresh).
    virtual void loadLists() {}
    // The row a window shows first when there are rows (the cursor stands on the newest).
    virtual void firstRow() {}
    // Just before a new row is started (the current row is still the one shown).
    virtual void prepareNewRow() {}
    // The family's columns of a row just started (its number, user and creation stamp are set).
    virtual void fillNewRow() = 0;
    // The field that gets the focus on a new row.
    virtual QString newRowField() const { return m_family.firstField; }
    // The family's checks of the row being saved and the columns it derives; a refusal writes nothing.
    virtual Outcome checkRow() = 0;
    // Writes the checked row and everything it moves, inside the save's transaction; a refusal or a
    // storage error takes it all back.
    virtual Outcome writeRow() = 0;
    // The save's transaction committed.
    virtual void committed() {}
    // The save went through: the family's window state follows the row as stored.
    virtual void rowSaved() = 0;
    // The family's question before a delete: empty to go on, or the outcome that ends the delete here
    // (the user said no, or the row must stay).
    virtual std::optional<Outcome> askDelete(bool newRow) = 0;
    // Deletes the stored row shown with what it moved, in one transaction; the user has been asked.
    virtual Outcome removeStored() = 0;

    // Starts a new row with the next number, the user and the creation stamp, then the family's columns.
    Outcome startRow();
    // Starts editing the current row, or a new row when there is none; false when nothing can be edited.
    bool beginEditing();
    // A change of the user's: editing begins and the row holds something to save.
    bool touch();
    // An error stays pending while the refused row is still there to be corrected.
    Outcome refuse(Outcome o);
    // The next number, right-aligned in ten characters; empty when ten digits are used up.
    QString takeNumber();
    // A typed amount or date written into `column`, or refused like a save. A date alone keeps the time
    // of day the row had.
    Outcome typeAmount(const QString& column, const QString& text, const AmountWords& words);
    Outcome typeDate(const QString& column, const QString& text, const QString& refusal);
    // Reads the rows again and stands on row `id` (where it was for 0), then the lists and the row.
    void reread(qint64 id);
    Filter rowFilter() const;
    // Rows the rules move the cursor through themselves (a reorder, a refresh) are not row changes.
    struct Quiet {
        explicit Quiet(TransactionRules& r) : m_r(r) { m_r.m_quiet = true; }
        ~Quiet() { m_r.m_quiet = false; }
        TransactionRules& m_r;
    };

    AppState& m_state;
    Asker& m_ask;
    const TransactionFamily m_family;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_rows;
    Listeners<TableCursor&>::Subscription m_rowMoves;
    int m_sort = 0;
    qint64 m_nextNumber = 1;
    QDateTime m_startedAt;  // when the row being started was started: its creation stamp
    bool m_modified = false;      // the user changed the row being edited
    bool m_fieldFocused = false;  // a field had the focus since the last save
    bool m_quiet = false;
    QString m_pending;
    QString m_status;
};

}  // namespace tb
