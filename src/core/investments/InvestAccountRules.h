// Investment accounts: the user's brokerage and retirement accounts, each opened from the brokerage
// company's contact. The window recalculates an account's balance from its holdings, closes an account
// that holds nothing, deletes one no transaction uses, and hands a money-market balance typed here to the
// bank account that mirrors it.
#pragma once

#include "core/contacts/CompanyRowRules.h"
#include "core/investments/InvestAccountRecalc.h"
#include "core/shell/DataView.h"

#include <functional>
#include <optional>

namespace tb {

// The two entries of the account type list; the first letter of the one chosen is stored.
inline const QString kPersonalAccount = QStringLiteral("Personal Account");
inline const QString kRetirementAccount = QStringLiteral("IRA or Retirement Account");

class InvestAccountRules final : public CompanyRowRules {
public:
    InvestAccountRules(AppState& state, Asker& ask) : CompanyRowRules(state, ask) {}

    // The form and the grid as the window shows them (the close box is the window's).
    static const DataView& view();
    // What a stored account type means ("P" is "Personal Account"); an unknown code shows as it is.
    static QString typeName(const QString& code);

    // Connects and opens all the user's accounts, open ones first; the money-market hand-over runs from
    // this window while it is open. A failed connection follows the sign-on status rule and leaves the
    // table closed, as does a table that cannot be opened.
    Outcome open() override;
    void close() override;

    // The controls' state: "Close Account" follows the account shown; the list shows all accounts until
    // the user toggles it to open ones.
    bool closeAccount = false;
    bool showAll = true;

    // The current row changed: the close box follows the shown account's status.
    void rowChanged() override;
    // A field typed by the user: "VACOMPANY2", "VAACCOUNT", "VADESC", "VAMONYMK", "VAFRACCNT",
    // "VACOMMENT" (texts), "VABALNCE", "VAMNYMKBALC" (amounts), "VASTRDATE", "VACLSDATE" (dates; an empty
    // close date clears it), "VATYPE" (an entry of the type list). The number, once typed into a new
    // account or one without an original number, is also its original number.
    Outcome setField(const QString& column, const QString& text) override;
    // "Close Account" ticked or unticked. Ticking is refused while the account has a balance or a
    // transaction, and asked about otherwise.
    Outcome setCloseAccount(bool checked);
    // "Toggle between Open and all Accounts": a pending edit is saved first (a refused save keeps the
    // list as it is and says why).
    Outcome setShowAll(bool all);
    // "Recalculate Totals for Account.": the balance becomes the sum of the values its holdings hold now.
    Outcome recalculate();
    // Refused while a transaction uses the account; asked about otherwise.
    Outcome deleteCurrent() override;

    // Whether a transaction of the user names this account number (compared trimmed).
    bool usedByTransactions(const QString& account);

private:
    // A new personal account at the brokerage, whose number the user types next.
    QString fillFromCompany(TableCursor& c, const CompanyChoice& company) override;
    std::optional<StoredInvestAccount> stored(qint64 rowId);
    void newRecord(TableCursor& c) override;
    // The account's rules and the money-market hand-over, in the save's transaction.
    Outcome checkRow(TableCursor& c) override;
    void handOverMoneyMarket(TableCursor& c, const std::optional<StoredInvestAccount>& before);
    Filter currentFilter() const;
    QString shownAccount();
};

// The refusals and the questions, each after the account number (three blanks before it).
inline const QString kAccountHasBalance =
    QStringLiteral(" has a Balance Left. Balance must be Zero. - Please Delete Investment Transactions First.");
inline const QString kAccountUsesTransactions =
    QStringLiteral(" uses Investment Transaction Table - Please Delete Investment Transactions First.");
inline const QString kCloseAccountQuestion = QStringLiteral("Do You want to Close Investment Account - ");
inline const QString kDeleteAccountQuestion = QStringLiteral("Do You want to Delete Investment Account - ");

}  // namespace tb
