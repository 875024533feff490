// What the families whose rows move money on the user's bank accounts add to every transaction window
// (expenses and incomes now; checks, deposits and transfers to come): the open bank accounts with their
// balances, the payers or payees with a free field for a name on no list, the types, copies of a row, and
// a save and a delete that move each balance with the row in the same transaction.
#pragma once

#include "core/banking/BankAccountList.h"
#include "core/contacts/PayeeList.h"
#include "core/shell/Format.h"
#include "core/transactions/TransactionRules.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tb {

// Balances and totals in labels: always two decimals, a zero balance "0.00".
inline const QString& kBalancePicture = kMoneyPicture;  // the one money format

class BankTransactionRules : public TransactionRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Payee" (or Payer),
    // "Bank Account / Check No."; the family's orders and searched columns come in this order.
    enum class Sort { Number, Date, Payee, Bank };

    // The columns of a bank family's table that these rules read and write besides the family's own.
    // The family's sorts come from these: by number, by month, by payee (payer) and month, and by bank
    // account, month and check number; a search in each looks in the number, month, payee and bank.
    struct Columns {
        QString type, description, payee, payeeBook, account, bank, checkNo;
        QString date, yearMonth, updated;  // the date a row is keyed by, its "yyyyMM" key, its update stamp
        PayeeSide side;
        // The free payee (payer) field: not a column, it edits `payee`.
        QString freePayee;
    };

    // The family's own texts for what every bank family refuses.
    struct Words {
        QString gone;         // the row was deleted in another session while it was edited
        QString notDeleted;   // put before a storage error's text when a delete failed
        QString accountGone;  // "%1" is the account a row is moved to that is no longer open
        Outcome::Channel moneyRefusal = Outcome::Channel::Dialog;  // where a refused money move is told
    };

    BankTransactionRules(AppState& state, Asker& ask, TransactionFamily family, Columns columns, Words words);

    void close() override;
    const Columns& columns() const { return m_cols; }
    // Drops the pending edit (and a copy made by duplicate()).
    Outcome cancel() override;
    // A copy made by duplicate() not saved yet is a pending edit too.
    bool hasPendingEdit() override;

    // A copy of the current row as a new row, saved by the user like any other; a pending edit is saved
    // first.
    Outcome duplicate();

    // ---- order and search ----
    Sort sort() const { return Sort(sortIndex()); }
    Outcome setSort(Sort s) { return setSortIndex(int(s)); }
    Outcome find(Sort s, const QString& prefix, bool* found = nullptr) { return findIn(int(s), prefix, found); }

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
    // window is activated. A file that cannot be read leaves the balances last read.
    void reloadBalances();

    // ---- window state ----
    double oldAmount() const { return m_oldAmount; }
    const QString& oldAccount() const { return m_oldAccount; }
    bool isDuplicate() const { return m_duplicate; }

protected:
    // ---- what each side adds ----
    // The side's columns of a row just started (its number, user, type, date, key and stamps are set).
    virtual void fillSide() = 0;
    // The columns a copy takes from the current row, and what the side adds to the copy afterwards.
    virtual QStringList copiedColumns() const = 0;
    virtual void copied() {}
    // The money `row` moves on its bank account: credits positive, charges negative.
    virtual double movedAmount(const TableCursor& row) const = 0;
    // A save of a stored row has read it as stored now, inside its transaction: marks that other windows
    // keep on the row (a void) are taken into the row being saved, so that the money it moves follows them.
    virtual void takeStoredMarks(const TableCursor& stored, TableCursor& row) {}
    // Writes what goes with the row, inside the save's transaction, before the row itself.
    virtual void writeWithRow() {}
    // Why the stored row may not be deleted, read inside the delete's transaction; empty when it may.
    virtual QString keepsRow() { return {}; }
    // The subclass writes the picked account's columns into the row.
    virtual void accountPicked(const BankAccountEntry& account) = 0;

    // ---- the shared steps ----
    void opening() override;
    // Reads the lists: the open accounts and the payees of the table's side; the subclass adds its own.
    void loadLists() override;
    void fillNewRow() final;
    // The row with every bank balance it moves; a new row whose number another session took meanwhile
    // takes the next one.
    Outcome writeRow() override;
    void committed() override;
    // Deletes the stored row shown and gives its money back to its account, together.
    Outcome removeStored() override;

    // Picks the type at `index` for the row (which it starts editing); false when there is none to pick.
    bool setType(int index);
    // The selections that follow the row: the account and the payee; the payee field shown free when
    // the list has no entry for the row's payee (and, when `emptyIsFree`, for an empty one).
    void syncSelections(bool emptyIsFree);
    // Whether the payee is still among the user's names on the table's side (a table that cannot be read
    // does not stand in the way).
    bool payeeOnFile(const PayeeEntry& payee);
    void showBalance(int accountIndex);
    void setAccountBalance(const QString& account, double balance);
    // The account and money of the row shown as it is stored; false when it is gone.
    bool storedMoney(QString& account, double& amount);
    // The new balances shown, and every other balance as stored now; `account`'s balance shown.
    void showMoves(const std::vector<std::pair<QString, double>>& balances, const QString& account);

    const Columns m_cols;
    const Words m_words;
    std::vector<BankAccountEntry> m_accounts;
    std::vector<PayeeEntry> m_payees;
    QStringList m_typeNames;  // the side's transaction types, in list order
    double m_oldAmount = 0;
    QString m_oldAccount;
    QString m_copiedFrom;  // the number of the row the last copy was made from
    int m_lastType = 0;    // the type new rows take
    int m_accountIndex = -1;
    int m_payeeIndex = -1;
    bool m_payeeFree = false;
    bool m_duplicate = false;
    QString m_balanceText;

private:
    static TransactionFamily withBankSorts(TransactionFamily family, const Columns& c);
    // The balances the save being written moved, shown once it is committed.
    std::vector<std::pair<QString, double>> m_savedBalances;
    QString m_savedAccount;
};

}  // namespace tb
