// Expense entry: records what the user pays, charges the chosen bank account with each change of amount
// and gives the amount back when an expense is deleted.
#pragma once

#include "core/incexp/ExpLists.h"
#include "core/shell/DataView.h"
#include "core/transactions/BankTransactionRules.h"
#include "storage/Columns.h"

#include <QDate>

namespace tb {

// The form's fields as outcomes name them for the focus: columns, and the free payee field.
namespace ExpField {
inline const QString& Description = col::Expenses::EXDESC;
inline const QString& Amount = col::Expenses::EXAMOUNT;
inline const QString& BankList = col::Expenses::EXBKACCNT;
inline const QString& PayeeList = col::Expenses::EXPAYEE;
inline const QString PayeeFree = QStringLiteral("PayeeFree");
inline const QString& CheckDate = col::Expenses::EXCHKDATE;
inline const QString IssueCheck = QStringLiteral("IssueCheck");  // not a column: it drives EXCHKPRINT
}  // namespace ExpField

// The check status of an expense (EXCHKPRINT); empty for no check.
namespace CheckStatus {
inline const QString Manual = QStringLiteral("M");   // hand-written or paid directly
inline const QString Waiting = QStringLiteral("A");  // waiting to be printed
inline const QString Printed = QStringLiteral("P");
// How the grid shows a status.
QString meaning(const QString& code);
}  // namespace CheckStatus

inline const QString kExpAmountMissing = QStringLiteral("You must Enter a Expense Amount.");
inline const QString kExpSelectBank = QStringLiteral("You Should select a Bank Account.");
inline const QString kExpExceedsBalance = QStringLiteral("Expense Amount Exceeds Bank Account Selected Balance. Not Added.");
inline const QString kExpSelectPayee = QStringLiteral("You must select a Payee or Double Click to Enter Payee.");
inline const QString kExpEnterPayee = QStringLiteral("Enter a Payee or Double Click to Select a Payee.");
inline const QString kExpDeleteQuestion = QStringLiteral("Do You want to Delete this Expense Transacton - ");
// Refusals for input the rules cannot store.
inline const QString kExpAmountNotNumber = QStringLiteral("Expense Amount must be an amount, such as 125.00");
inline const QString kExpAmountNegative = QStringLiteral("Expense Amount cannot be negative.");
inline const QString kExpAmountTooLarge = QStringLiteral("Expense Amount must be less than 1,000,000,000,000.00");
inline const QString kExpDateInvalid = QStringLiteral("Check Date must be a date between 1900 and 2099.");
inline const QString kExpNoBankAccounts =
    QStringLiteral("There is no open Bank Account to charge. Add a Bank Account before entering Expenses.");
inline const QString kExpGone = QStringLiteral("This Expense Transaction was deleted meanwhile.");
inline const QString kExpNumbersUsedUp =
    QStringLiteral("Expense Transaction Numbers have reached 10 digits. No new Expense can be numbered.");

class ExpMain final : public BankTransactionRules {
public:
    static constexpr int kMoveToLastAbove = 50;  // more expenses than this: the window opens on the last

    ExpMain(AppState& state, Asker& ask);

    // The form and the grid as the window shows them.
    static const DataView& view();

    // The window's first paint: with more than 50 expenses it moves to the last one.
    void firstPaint();

    // A field typed by the user: "EXDESC", "EXPAYEE" or "PayeeFree" (the free payee field), "EXBOOKID",
    // "EXBKBANK", "EXCHKNO", "EXCRDNAME" (texts), "EXAMOUNT" (an amount), "EXCHKDATE" (a date, ISO or
    // regional), "EXTOTLFLG" and "IssueCheck" ("1"/"0"). Starts editing (or a new row when there is
    // none). An amount or date that cannot be stored is refused like a save. Lists are picked, not typed.
    Outcome setField(const QString& column, const QString& text) override;
    void rowChanged() override;

    const std::vector<ExpTypeEntry>& types() const { return m_types; }
    const std::vector<ExpCardEntry>& cards() const { return m_cards; }
    void pickType(int index) override;
    void pickCard(int index);
    // The Delete key or a double-click in the card list.
    void clearCard();
    void setIssueCheck(bool ticked);
    // The free field of a row being edited starts in the current address book when it names none.
    void setPayeeFree(bool free) override;
    int cardIndex() const { return m_cardIndex; }
    bool issueCheck() const { return m_issueCheck; }
    // The bank name shown in a label in place of the bank name field; empty while the field is shown.
    const QString& bankNameLabel() const { return m_bankNameLabel; }
    // The bank list's hint while it has the focus: the selected account's book and bank.
    QString bankListHint() const;

    // The check status a save writes, from "Issue Check", the status before and the check number field.
    static QString checkStatusAfter(bool issueCheck, const QString& before, const QString& checkNo);

protected:
    void loadLists() override;
    void firstRow() override;
    void accountPicked(const BankAccountEntry& account) override;
    void fillSide() override;
    QStringList copiedColumns() const override;
    void copied() override;
    // The date, the amount, the account with enough money on it, the payee, the card and the check status.
    Outcome checkRow() override;
    // What an expense charges its account: nothing once voided (the void gave the amount back).
    double movedAmount(const TableCursor& row) const override;
    // A void made or taken back in the void window while this window edited the expense stands.
    void takeStoredMarks(const TableCursor& stored, TableCursor& row) override;
    void rowSaved() override;
    // Asks before the row goes with its amount given back to its account.
    std::optional<Outcome> askDelete(bool newRow) override;

private:
    std::vector<ExpTypeEntry> m_types;
    std::vector<ExpCardEntry> m_cards;
    QString m_oldBank, m_oldBook;
    std::optional<QString> m_bankBook;  // book of the account picked for the shown row
    QString m_cardBook;                 // book of the card last picked
    int m_cardIndex = -1;
    bool m_issueCheck = false;
    QString m_bankNameLabel;
};

}  // namespace tb
