// Expense entry: records what the user pays, charges the chosen bank account with each change of amount
// and gives the amount back when an expense is deleted.
#pragma once

#include "core/incexp/ExpLists.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QDate>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

// The form's fields as outcomes name them for the focus (the window gives its widgets these names).
namespace ExpField {
inline const QString Description = QStringLiteral("EXDESC");
inline const QString Amount = QStringLiteral("EXAMOUNT");
inline const QString BankList = QStringLiteral("EXBKACCNT");
inline const QString PayeeList = QStringLiteral("EXPAYEE");
inline const QString PayeeFree = QStringLiteral("PayeeFree");
inline const QString CheckDate = QStringLiteral("EXCHKDATE");
}  // namespace ExpField

inline const QString kExpAmountMissing = QStringLiteral("You must Enter a Expense Amount.");
inline const QString kExpSelectBank = QStringLiteral("You Should select a Bank Account.");
inline const QString kExpExceedsBalance = QStringLiteral("Expense Amount Exceeds Bank Account Selected Balance. Not Added.");
inline const QString kExpSelectPayee = QStringLiteral("You must select a Payee or Double Click to Enter Payee.");
inline const QString kExpEnterPayee = QStringLiteral("Enter a Payee or Double Click to Select a Payee.");
inline const QString kExpDeleteQuestion = QStringLiteral("Do You want to Delete this Expense Transacton - ");
inline const QString kExpBalancePicture = QStringLiteral("###,###,###,###.##");
// Refusals for input the rules cannot store.
inline const QString kExpAmountNotNumber = QStringLiteral("Expense Amount must be an amount, such as 125.00");
inline const QString kExpAmountNegative = QStringLiteral("Expense Amount cannot be negative.");
inline const QString kExpAmountTooLarge = QStringLiteral("Expense Amount must be less than 1,000,000,000,000.00");
inline const QString kExpDateInvalid = QStringLiteral("Check Date must be a date between 1900 and 2099.");
inline const QString kExpNoBankAccounts =
    QStringLiteral("There is no open Bank Account to charge. Add a Bank Account before entering Expenses.");
inline const QString kExpNumbersUsedUp =
    QStringLiteral("Expense Transaction Numbers have reached 10 digits. No new Expense can be numbered.");

class ExpMain final {
public:
    // The sort radio buttons: "Transaction No.", "Transaction Date", "Transaction Payee",
    // "Bank Account / Check No.".
    enum class Sort { Number, Date, Payee, Bank };
    enum class Move { First, Prior, Next, Last };

    static constexpr int kMoveToLastAbove = 50;  // more expenses than this: the window opens on the last
    static inline const QDate kEarliestCheckDate{1900, 1, 1};
    static inline const QDate kLatestCheckDate{2099, 12, 31};

    ExpMain(AppState& state, Asker& ask);
    ~ExpMain();
    ExpMain(const ExpMain&) = delete;
    ExpMain& operator=(const ExpMain&) = delete;

    // Window shown: opens everything, forgets a pending error, then starts a new row when the user has no
    // expenses, else shows the first one.
    Outcome onShow();
    // The window's first paint: with more than 50 expenses it moves to the last one.
    void firstPaint();
    // Connects, opens the user's expenses in number order and reads the next number and the four lists.
    // A failed connection follows the sign-on status rule and leaves the window without rows. Always true.
    bool open();
    void close();

    TableCursor* expenses() { return m_exp.get(); }
    const TableCursor* expenses() const { return m_exp.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }
    const ExpLists& lists() const { return m_lists; }
    static QString order(Sort s);
    Sort sort() const { return m_sort; }

    // ---- window state ----
    qint64 nextNumber() const { return m_nextNumber; }
    double oldAmount() const { return m_oldAmount; }
    const QString& oldAccount() const { return m_oldAccount; }
    bool isDuplicate() const { return m_duplicate; }
    bool payeeFree() const { return m_payeeFree; }
    bool issueCheck() const { return m_issueCheck; }
    int lastTypeIndex() const { return m_lastType; }
    // The selected entry of each list, -1 for none.
    int typeIndex() const;
    int bankIndex() const { return m_bankIndex; }
    int payeeIndex() const { return m_payeeIndex; }
    int cardIndex() const { return m_cardIndex; }
    const QString& pendingError() const { return m_pending; }
    const QString& statusLine() const { return m_status; }
    // "Bank Balance: " and the balance of the account last shown; empty before any.
    const QString& bankBalanceText() const { return m_balanceText; }
    // The bank name shown in a label in place of the bank name field; empty while the field is shown.
    const QString& bankNameLabel() const { return m_bankNameLabel; }
    // The bank list's hint while it has the focus: the selected entry's book and bank text.
    QString bankListHint() const;

    // ---- the user's actions ----
    Outcome newRow();
    Outcome duplicate();
    // Runs the save rules and writes the row with every balance it moves in one transaction.
    Outcome save();
    void cancel();
    Outcome deleteCurrent();
    Outcome navigate(Move how);
    // Moves to the row at `position` as the grid shows it now; an edited row is saved first, and the move
    // still reaches the row chosen when the saved row sorts in before it.
    Outcome moveTo(int position);
    Outcome setSort(Sort s);
    Outcome refresh();
    // Moves to the first row, in the current order, whose `column` begins with `prefix` (letter case
    // respected); stays put and returns false when none does.
    bool moveToFirstStartingWith(const QString& column, const QString& prefix);

    // A field typed by the user: "EXDESC", "EXPAYEE" (the free payee field), "EXBOOKID", "EXBKBANK",
    // "EXCHKNO", "EXCRDNAME" (texts), "EXAMOUNT" (an amount), "EXCHKDATE" (a date, ISO or regional),
    // "EXTOTLFLG" ("1"/"0"). Starts editing (or a new row when there is none). An amount or date that
    // cannot be stored is refused like a save.
    Outcome setField(const QString& column, const QString& text);
    // The navigator's Edit (and a first keystroke): the row is being edited, though nothing changed yet.
    void edit() { beginEditing(); }
    // A field got the focus: the next save stamps LastUpdate.
    void fieldFocused() { m_focusedSinceSave = true; }

    void pickType(int index);
    void pickBankAccount(int index);
    void pickPayee(int index);
    // The Delete key in the payee list.
    void clearPayee();
    // Insert (true) and Esc (false) in the payee list or field; toggled by a double-click.
    void setPayeeFree(bool free);
    void pickCard(int index);
    // The Delete key or a double-click in the card list.
    void clearCard();
    void setIssueCheck(bool ticked);

    // Reads the balances of the listed accounts as stored, and the bank balance label with them: money
    // another window moved shows when this window is activated.
    void reloadBalances();

    // Close query: false while an error is pending, which then shows again in the status line.
    bool canClose();
    // Whether the row being edited holds changes of the user's (or a copy made by Duplicate) not saved yet;
    // a row only opened for editing, or a new row not touched, holds none.
    bool hasChanges() const { return m_exp && m_exp->isEditing() && m_modified; }

    // The check status a save writes, from "Issue Check", the status before and the check number field.
    static QString checkStatusAfter(bool issueCheck, const QString& before, const QString& checkNo);

private:
    void rowChanged();
    void syncSelections();
    void beginEditing();
    bool touch();
    void startRow();
    Outcome saveEditedRow();
    Outcome runSave();
    Outcome refuse(Outcome o);
    void showBalance(int bankIndex);
    void setBalanceOf(const QString& account, double balance);
    Filter userFilter() const;

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_exp;
    Listeners<TableCursor&>::Subscription m_rowMoves;
    ExpLists m_lists;
    Sort m_sort = Sort::Number;

    qint64 m_nextNumber = 1;
    double m_oldAmount = 0;
    QString m_oldBook, m_oldBank, m_oldAccount;
    std::optional<QString> m_bankBook;  // book of the account picked for the shown row
    QString m_cardBook;                 // book of the card last picked
    int m_lastType = 0;
    int m_bankIndex = -1;
    int m_payeeIndex = -1;
    int m_cardIndex = -1;
    bool m_payeeFree = false;
    bool m_issueCheck = false;
    bool m_duplicate = false;
    bool m_deleting = false;
    bool m_quiet = false;  // the window itself reorders or refreshes: not a row change
    bool m_focusedSinceSave = false;
    bool m_modified = false;  // the user changed the row being edited
    QString m_pending;
    QString m_status;
    QString m_balanceText;
    QString m_bankNameLabel;
};

}  // namespace tb
