// What the expense and the income window share: the user's transactions in one table opened at its newest
// rows, numbered in ten characters, the open bank accounts with their balances, the payers or payees with
// a free field for a name on no list, the four sort orders with their search, and an error that keeps the
// window open until a save succeeds.
#pragma once

#include "core/banking/BankAccountList.h"
#include "core/contacts/PayeeList.h"
#include "core/shell/DataRules.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QStringList>
#include <array>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

// Balances and totals in labels: always two decimals, a zero balance "0.00".
inline const QString kBalancePicture = QStringLiteral("###,###,###,##0.00");

class TransactionRules : public DataRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Payee" (or Payer),
    // "Bank Account / Check No.".
    enum class Sort { Number, Date, Payee, Bank };

    // The columns of a transaction table that the shared rules read and write.
    struct Columns {
        QString table, user, number, type, description, payee, payeeBook, account, bank;
        std::array<QString, 4> orders;    // by Sort
        std::array<QString, 4> searched;  // the column a search by each Sort looks in
        PayeeSide side;
        // The free payee (payer) field: not a column, it edits `payee`.
        QString freePayee;
    };

    TransactionRules(AppState& state, Asker& ask, Columns columns);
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

    // A copy of the current row as a new row, saved by the user like any other.
    virtual Outcome duplicate() = 0;

    // ---- lists and the current row's entries in them (-1 for none) ----
    virtual QStringList typeNames() const = 0;
    virtual void pickType(int index) = 0;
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
    // Reads the lists: the open accounts and the payees of the table's side, then the subclass's own.
    virtual void loadLists();
    // The row a window shows first when the user has rows (the cursor stands on the newest).
    virtual void firstRow() = 0;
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
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_rows;
    Listeners<TableCursor&>::Subscription m_rowMoves;
    std::vector<BankAccountEntry> m_accounts;
    std::vector<PayeeEntry> m_payees;
    Sort m_sort = Sort::Number;
    qint64 m_nextNumber = 1;
    double m_oldAmount = 0;
    QString m_oldAccount;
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
