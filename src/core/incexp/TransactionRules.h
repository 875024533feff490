// What the expense and the income window share: the user's transactions in one table opened at its newest
// rows, numbered in ten characters, the open bank accounts with their balances, the payers or payees with
// a free field for a name on no list, typed amounts and dates, new rows and copies, the save and the delete
// that write a row with every bank balance it moves in one transaction, the four sort orders with their
// search, and an error that keeps the window open until a save succeeds.
#pragma once

#include "core/banking/BankAccountList.h"
#include "core/contacts/PayeeList.h"
#include "core/shell/DataRules.h"
#include "core/shell/Format.h"
#include "core/shell/TypedInput.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;
class BankMoves;

// Balances and totals in labels: always two decimals, a zero balance "0.00".
inline const QString& kBalancePicture = kMoneyPicture;  // the one money format

class TransactionRules : public DataRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Payee" (or Payer),
    // "Bank Account / Check No.".
    enum class Sort { Number, Date, Payee, Bank };

    // The columns of a transaction table that the shared rules read and write.
    struct Columns {
        QString table, user, number, type, description, payee, payeeBook, account, bank;
        QString date, yearMonth, updated;  // the date a row is keyed by, its "yyyyMM" key, its update stamp
        std::array<QString, 4> orders;    // by Sort
        std::array<QString, 4> searched;  // the column a search by each Sort looks in
        PayeeSide side;
        // The free payee (payer) field: not a column, it edits `payee`.
        QString freePayee;
    };

    // The side's own texts for what both sides refuse.
    struct Words {
        QString numbersUsedUp;  // no ten-digit number is left for a new row
        QString gone;           // the row was deleted in another session while it was edited
        QString notSaved;       // put before a storage error's text when a save failed
        QString notDeleted;     // ... when a delete failed
        QString accountGone;    // "%1" is the account a row is moved to that is no longer open
        Outcome::Channel moneyRefusal = Outcome::Channel::Dialog;  // where a refused money move is told
    };

    TransactionRules(AppState& state, Asker& ask, Columns columns, Words words);
    ~TransactionRules() override;
    TransactionRules(const TransactionRules&) = delete;
    TransactionRules& operator=(const TransactionRules&) = delete;

    // Window shown: connects, opens the user's rows in number order at the newest ones, reads the next
    // number and the lists, forgets an error left from an earlier show, then shows a new row when the user
    // has none and otherwise the row firstRow() chooses. A failed connection follows the sign-on status
    // rule and leaves the window without rows.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_rows.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }
    const Columns& columns() const { return m_cols; }

    // Drops the pending edit (and a copy made by duplicate()); nothing is left waiting to be saved.
    Outcome cancel() override;
    // Reads the rows and the lists again; a pending edit is saved first.
    Outcome refresh() override;
    // Refused while a refused save waits to be corrected: the error shows again in the status line.
    Outcome canClose() override;
    // Whether the row being edited holds changes of the user's (or a copy made by duplicate()) not saved
    // yet; a row only opened for editing, or a new row not touched, holds none.
    bool hasPendingEdit() override;

    // A copy of the current row as a new row, saved by the user like any other; a pending edit is saved
    // first.
    Outcome duplicate();
    // Checks the row, then writes it with every balance it moves in one transaction. A refusal or a failure
    // changes nothing and leaves the row in editing.
    Outcome save() override;

    // ---- lists and the current row's entries in them (-1 for none) ----
    const QStringList& typeNames() const { return m_typeNames; }
    virtual void pickType(int index) { setType(index); }
    int typeIndex() const;
    const std::vector<BankAccountEntry>& accounts() const { return m_accounts; }
    const std::vector<PayeeEntry>& payees() const { return m_payees; }
    int accountIndex() const { return m_accountIndex; }
    int payeeIndex() const { return m_payeeIndex; }
    void pickAccount(int index);
    virtual void pickPayee(int index);
    // The Delete key in the payee list: no payee.
    void clearPayee();
    // The name is typed in the free field rather than picked from the list: Insert (true), Esc (false),
    // a double-click toggles.
    bool payeeFree() const { return m_payeeFree; }
    virtual void setPayeeFree(bool free);

    // "Bank Balance: " and the balance of the account last shown; empty before any.
    const QString& bankBalanceText() const { return m_balanceText; }
    // Reads the balances of the listed accounts as stored: money another window moved shows when this
    // window is activated.
    void reloadBalances();

    // ---- order and search ----
    Sort sort() const { return m_sort; }
    static QString searchedColumn(const Columns& c, Sort s) { return c.searched[size_t(s)]; }
    // Changes the order keeping the current row; a pending edit is saved first.
    Outcome setSort(Sort s);
    // Switches to order `s`, then moves to the first row in that order whose searched column begins with
    // `prefix` (letter case counts). No such row leaves the row where it was and is no refusal; `found`
    // tells. Refused when the pending edit cannot be saved.
    Outcome find(Sort s, const QString& prefix, bool* found = nullptr);

    // ---- window state ----
    qint64 nextNumber() const { return m_nextNumber; }
    double oldAmount() const { return m_oldAmount; }
    const QString& oldAccount() const { return m_oldAccount; }
    bool isDuplicate() const { return m_duplicate; }
    bool isNewRow() const { return m_rows && m_rows->state() == TableCursor::State::Insert; }
    // The message of the last refused save, until a save succeeds or the edit is cancelled.
    const QString& pendingError() const { return m_pending; }
    // What the status line shows: a refusal told there, and the pending error when closing is refused.
    const QString& statusLine() const { return m_status; }
    // A field got the focus: the next save stamps the row's update time.
    void fieldFocused() { m_fieldFocused = true; }

protected:
    // ---- what each side adds to the shared steps ----
    // Reads the lists: the open accounts and the payees of the table's side, then the subclass's own.
    virtual void loadLists();
    // The side's columns of a row just started (its number, user, type, date, key and stamps are set).
    virtual void fillNewRow() = 0;
    // The columns a copy takes from the current row, and what the side adds to the copy afterwards.
    virtual QStringList copiedColumns() const = 0;
    virtual void copied() {}
    // The side's checks of the row being saved and the columns it derives; a refusal writes nothing.
    virtual Outcome checkRow() = 0;
    // The money `row` moves on its bank account: credits positive, charges negative.
    virtual double movedAmount(const TableCursor& row) const = 0;
    // Writes what goes with the row, inside the save's transaction, before the row itself.
    virtual void writeWithRow() {}
    // Why the stored row may not be deleted, read inside the delete's transaction; empty when it may.
    virtual QString keepsRow() { return {}; }
    // The save went through: the side's window state follows the row as stored.
    virtual void rowSaved() = 0;
    // The row a window shows first when the user has rows (the cursor stands on the newest).
    virtual void firstRow() = 0;
    // Picks the type at `index` for the row (which it starts editing); false when there is none to pick.
    bool setType(int index);
    // Starts a new row with the next number, the last type picked, today's date and the side's defaults.
    Outcome startRow();
    // Deletes the stored row shown and gives its money back to its account, together; the side has asked.
    Outcome removeStored();
    // A typed amount or date written into `column`, or refused like a save in the side's words. A date
    // alone keeps the time of day the row had.
    Outcome typeAmount(const QString& column, const QString& text, const AmountWords& words);
    Outcome typeDate(const QString& column, const QString& text, const QString& refusal);
    // Starts editing the current row, or a new row when there is none; false when nothing can be edited.
    bool beginEditing();
    // A change of the user's: editing begins and the row holds something to save.
    bool touch();
    // The selections that follow the row: the account and the payee; the payee field shown free when
    // the list has no entry for the row's payee (and, when `emptyIsFree`, for an empty one).
    void syncSelections(bool emptyIsFree);
    // Whether the payee is still among the user's names on the table's side (a table that cannot be read
    // does not stand in the way).
    bool payeeOnFile(const PayeeEntry& payee);
    void showBalance(int accountIndex);
    void setAccountBalance(const QString& account, double balance);
    // The subclass writes the picked account's columns into the row.
    virtual void accountPicked(const BankAccountEntry& account) = 0;
    // An error stays pending while the refused row is still there to be corrected.
    Outcome refuse(Outcome o);
    // The next number, right-aligned in ten characters; empty when ten digits are used up.
    QString takeNumber();
    // The account and money of the row shown as it is stored; false when it is gone.
    bool storedMoney(QString& account, double& amount);
    // Writes the checked row with its balance moves in one transaction; a storage error propagates.
    Outcome writeRow();
    // The new balances shown, and every other balance as stored now; `account`'s balance shown.
    void showMoves(const BankMoves& moves, const QString& account);
    Filter userFilter() const;
    // Rows the rules move the cursor through themselves (a reorder, a refresh) are not row changes.
    struct Quiet {
        explicit Quiet(TransactionRules& r) : m_r(r) { m_r.m_quiet = true; }
        ~Quiet() { m_r.m_quiet = false; }
        TransactionRules& m_r;
    };

    AppState& m_state;
    Asker& m_ask;
    const Columns m_cols;
    const Words m_words;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_rows;
    Listeners<TableCursor&>::Subscription m_rowMoves;
    std::vector<BankAccountEntry> m_accounts;
    std::vector<PayeeEntry> m_payees;
    QStringList m_typeNames;  // the side's transaction types, in list order
    Sort m_sort = Sort::Number;
    qint64 m_nextNumber = 1;
    double m_oldAmount = 0;
    QString m_oldAccount;
    QString m_copiedFrom;  // the number of the row the last copy was made from
    int m_lastType = 0;  // the type new rows take
    int m_accountIndex = -1;
    int m_payeeIndex = -1;
    bool m_payeeFree = false;
    bool m_duplicate = false;
    bool m_modified = false;      // the user changed the row being edited
    bool m_fieldFocused = false;  // a field had the focus since the last save
    bool m_quiet = false;
    QString m_pending;
    QString m_status;
    QString m_balanceText;
};

}  // namespace tb
