// Credit cards: lists the user's cards, creates them from the issuing bank's contact, and deletes a card
// only when no expense was charged to it and its balance is zero.
#pragma once

#include "core/contacts/CompanyRowRules.h"
#include "core/shell/DataView.h"

#include <functional>
#include <optional>

namespace tb {

class CredCard final : public CompanyRowRules {
public:
    CredCard(AppState& state, Asker& ask) : CompanyRowRules(state, ask) {}

    // The form and the grid as the window shows them.
    static const DataView& view();

    // Connects and opens the user's cards; a failed connection follows the sign-on status rule and leaves
    // the table closed, as does a table that cannot be opened.
    Outcome open() override;

    // A field typed by the user: "CREDCDNAME", "CREDCARDNO", "CREDDESC", "CRMAXAMT" or "CRBALNCE" (amounts),
    // "CREXPDATE" (a date). The book and bank come from the contact and cannot be typed. Starts editing the
    // current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // Refused with a warning while an expense names the card, silently while the balance is not zero, and
    // otherwise after the user says Yes.
    Outcome deleteCurrent() override;

private:
    // A new card from its issuing bank: the bank, the card name (the contact's second name), no balance.
    QString fillFromCompany(TableCursor& c, const CompanyChoice& company) override;
    // The card number is unique among the user's cards.
    Outcome checkRow(TableCursor& c) override;
};

inline const QString kCardExpensesPresent = QStringLiteral("      Expense Transactions Present - Cannot Delete.");

}  // namespace tb
