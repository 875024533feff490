// Bank accounts: lists the user's accounts, creates them from a bank's contact, closes and deletes them
// under the balance and usage rules, and keeps money-market balances in step.
#pragma once

#include "core/shell/WindowSubject.h"

#include "core/contacts/CompanyRowRules.h"
#include "core/shell/DataView.h"

#include <functional>
#include <optional>

namespace tb {

class BankMain final : public CompanyRowRules {
public:
    // The type radio buttons: "Savings", "Checking", "CD", "Liability (Loan)".
    enum class AccountType { Savings, Checking, CD, Liability };

    BankMain(AppState& state, Asker& ask) : CompanyRowRules(state, ask) {}

    // The form and the grid as the window shows them (the type buttons and the two boxes are the window's).
    static const DataView& view();

    // Connects and opens the user's active accounts; a failed connection follows the sign-on status
    // rule and leaves the table closed. The synchronisation origin is "B" exactly while the window is open.
    Outcome open() override;
    void close() override;
    QString PRBKACCNT;  // account number of the row last shown
    // The account in view as the subject of the windows its menu opens (transfer, void, reconciliation,
    // check set-up and printing): kind "bank account", key the account number, values "bank" and "book".
    // Empty when no account is in view.
    WindowSubject accountSubject();

    // The controls' state.
    AccountType type = AccountType::Checking;
    bool closeAccount = false;  // "Close Bank Account"
    bool showAll = false;       // "Show All Bank Accounts"

    // The current row changed: the account number and the type buttons follow it.
    void rowChanged() override;
    // "Close Bank Account" ticked or unticked; refused (the box goes back) while the account holds money.
    Outcome setCloseAccount(bool checked);
    // "Show All Bank Accounts" ticked or unticked.
    void setShowAll(bool checked);
    // A field typed by the user: "BKBANK", "BKACCNT", "BKDESC", "BKBALNCE" (an amount) or "BKCRTDATE"
    // (a date). Starts editing the current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // The delete button: silent when the balance is not zero.
    Outcome deleteButton();
    // The Delete key in the grid, and the navigator's delete: every refusal says why.
    Outcome deleteKey();
    Outcome deleteCurrent() override { return deleteKey(); }

    static QString typeCode(AccountType t);
    // What a stored type code means ("2" is "Checking").
    static QString typeName(const QString& code);

private:
    // A new open account at the bank: the account number is the contact's second name, no balance, no type yet.
    QString fillFromCompany(TableCursor& c, const CompanyChoice& company) override;
    void newRecord(TableCursor& c) override;
    // The account's rules and the money-market hand-over, in the save's transaction.
    Outcome checkRow(TableCursor& c) override;
    // The balance the account will hold after this post: the one typed in it, else the stored one.
    double balanceNow(TableCursor& c) const;
    bool usageAllowsDelete(bool explain);
    Outcome deleteRow(bool explain);
    Filter currentFilter() const;
};

inline const QString kBankAccountSubject = QStringLiteral("bank account");
inline const QString kBalanceMustBeZeroToClose = QStringLiteral("      Balance must be 0.00 to Close");
inline const QString kTransfersPresentCannotDelete =
    QStringLiteral("      Bank Transfers Present - Cannot Delete. Please Close the Bank Account Instead.");

}  // namespace tb
