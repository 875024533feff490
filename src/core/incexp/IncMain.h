// Income entry: records each check or deposit received, with the taxes and fees withheld from it, and
// credits the bank account it went to with its net amount.
#pragma once

#include "core/contacts/PayeeList.h"
#include "core/incexp/IncLists.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <memory>
#include <optional>
#include <vector>

namespace tb {

class AppState;
class Asker;

class IncMain final {
public:
    // The " Sort " radio buttons of the window.
    enum class SortOrder { Number, Date, Payer, Bank };
    enum class Move { First, Prior, Next, Last };

    IncMain(AppState& state, Asker& ask);
    ~IncMain();
    IncMain(const IncMain&) = delete;
    IncMain& operator=(const IncMain&) = delete;

    // Window shown: opens, then shows the last row when the user has 50 incomes or more, the first row
    // when fewer, and a new row when none. Clears a pending error left from an earlier show.
    void onShow();
    // Connects, opens the user's incomes in number order on the last row and loads the lists. False when
    // the connection failed (the sign-on dialog was told); the window then has no rows.
    bool open();
    void close();
    TableCursor* income() { return m_income.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // Lists and the entries the current row has in them (-1 for none).
    const std::vector<IncomeTypeEntry>& types() const { return m_types; }
    const std::vector<BankAccountEntry>& accounts() const { return m_accounts; }
    const std::vector<PayeeEntry>& payers() const { return m_payers; }
    const std::vector<DistributionEntry>& distribution() const { return m_distribution; }
    int typeIndex() const { return m_typeIndex; }
    int accountIndex() const { return m_accountIndex; }
    int payerIndex() const { return m_payerIndex; }
    // The payer is typed in the free field rather than picked from the list.
    bool freePayer() const { return m_freePayer; }
    // "Bank Balance: " and the balance of the account last picked or saved; empty before any.
    QString bankBalanceText() const { return m_balanceText; }
    // The message of the last refused save, until a save succeeds or the edit is cancelled.
    QString pendingError() const { return m_pendingError; }
    bool isDuplicate() const { return m_duplicate; }
    bool isNewRow() const;
    double oldAmount() const { return m_oldAmount; }
    SortOrder sortOrder() const { return m_sort; }
    static QString orderText(SortOrder s);

    // The current row changed (after a move made by the window itself).
    void rowChanged();
    // Reads the balances of the listed accounts as stored, and the bank balance label with them: money
    // another window moved shows when this window is activated.
    void reloadBalances();
    // Reloads the distribution list with the user's lines numbered exactly `WrkTran`.
    void GetIncDist(const QString& WrkTran);
    // Reloads the distribution list of the current row (the distribution window closed).
    void reloadDistribution();

    // Starts a new income with the next number (a pending edit is saved first).
    Outcome newRow();
    // Moves to another row; a pending edit is saved first and a refusal keeps the row.
    Outcome move(Move how);
    // The row at `position` as the grid shows it now, reached even when the saved row sorts in before it.
    Outcome moveTo(int position);
    // Changes the sort order keeping the current row; a pending edit is saved first.
    Outcome setSortOrder(SortOrder s);
    // Moves to the first row, in the order `s` (which becomes the window's order), whose searched column
    // begins with `text` (letter case counts). False when none does: the row stays.
    bool findPrefix(SortOrder s, const QString& text, Outcome* refusal = nullptr);

    // Picks in the lists.
    void pickType(int index);
    void pickAccount(int index);
    void pickPayer(int index);
    // The Delete key in the payer list: no payer.
    void clearPayer();
    // Insert / Esc / double-click: the free payer field or the list.
    void setFreePayer(bool on);

    // A field got the focus: the save then stamps LastUpdated.
    void fieldFocused() { m_fieldFocused = true; }
    // A typed field: "INDESC", "INCHKNO", "INPAYER" (the free payer field), the amounts "INAMOUNT",
    // "INFEDWITH", "INSTEWITH", "INOTHRWITH", the dates "INCHKDATE" and "INDPDATE". Starts editing.
    // A refusal (not an amount, negative, a date out of range) is also a refused save.
    Outcome setField(const QString& column, const QString& text);
    // "INTAXABLE", "INEXCLTOTL".
    Outcome setFlag(const QString& column, bool on);
    // Whether the row has changes the user made since it was shown or saved.
    bool isDirty() const { return m_dirty; }

    // Saves the row with its rules; the row, every balance it moves and a duplicate's lines are written
    // in one transaction. A refusal changes nothing and leaves the row in editing.
    Outcome save();
    // Drops the pending edit (and a duplicate's lines with it).
    void cancel();
    // The Delete button: refused while the income has distribution lines, otherwise asked.
    Outcome deleteCurrent();
    // The Duplicate button: a new row copying the current one and its distribution lines, all written
    // when the copy is saved.
    Outcome duplicate();
    // The Detail button: the distribution belongs to a saved income, so a pending edit is saved first.
    Outcome prepareDistribution();
    // May the window close? Refused while a save is refused; changes made are saved first, an untouched
    // new row is dropped.
    Outcome closeQuery();

private:
    void loadLists();
    void applyNewRowDefaults(TableCursor& c);
    QString takeNextNumber(QString* message);
    bool startEditing();
    // A pending edit is saved when the user changed something, dropped when not.
    Outcome settle();
    Outcome refuse(const QString& message, const QString& focus, Outcome::Channel channel = Outcome::Channel::Dialog);
    Outcome checkBeforeSave();
    void writeDerivedColumns();
    void showBalance(double balance);
    void setAccountBalance(const QString& account, double balance);
    int indexOfAccount(const QString& account) const;
    int indexOfType(const QString& type) const;
    int indexOfPayer(const QString& payer) const;
    void resetRowMarks();

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_income;

    std::vector<IncomeTypeEntry> m_types;
    std::vector<BankAccountEntry> m_accounts;
    std::vector<PayeeEntry> m_payers;
    std::vector<DistributionEntry> m_distribution;

    qint64 m_nextNumber = 1;
    double m_oldAmount = 0;
    QString m_oldAccount;
    int m_lastType = 0;  // the type new rows take
    int m_typeIndex = -1;
    int m_accountIndex = -1;
    int m_payerIndex = -1;
    bool m_freePayer = false;
    bool m_fieldFocused = false;
    bool m_dirty = false;
    bool m_payerPicked = false;  // a payer was picked from the list in this edit
    bool m_duplicate = false;
    std::vector<DistributionEntry> m_copyLines;  // a duplicate's lines, written with the copy
    QString m_pendingError;
    QString m_balanceText;
    SortOrder m_sort = SortOrder::Number;
};

}  // namespace tb
