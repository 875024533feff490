// Credit cards: lists the user's cards, creates them from the issuing bank's contact, and deletes a card
// only when no expense was charged to it and its balance is zero.
#pragma once

#include "core/contacts/CompanySelection.h"
#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"
#include "core/shell/TableRules.h"

#include <functional>
#include <optional>

namespace tb {

class CredCard final : public TableRules {
public:
    CredCard(AppState& state, Asker& ask) : TableRules(state, ask) {}

    // The form and the grid as the window shows them.
    static const FieldTable& fields();
    static std::vector<GridColumn> gridColumns();

    // Connects and opens the user's cards; a failed connection follows the sign-on status rule and leaves
    // the table closed, as does a table that cannot be opened.
    Outcome open() override;

    // Shows the company selection window modally (set by the window) and returns the company chosen.
    std::function<std::optional<CompanyChoice>()> selectCompany;
    // The navigator's insert: a company chosen through `selectCompany` becomes a new, unposted card.
    // Nothing is added when no company was chosen.
    Outcome newRow() override;
    // A field typed by the user: "CREDCDNAME", "CREDCARDNO", "CREDDESC", "CRMAXAMT" or "CRBALNCE" (amounts),
    // "CREXPDATE" (a date). The book and bank come from the contact and cannot be typed. Starts editing the
    // current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // Refused with a warning while an expense names the card, silently while the balance is not zero, and
    // otherwise after the user says Yes.
    Outcome deleteCurrent() override;

private:
    // The card number is unique among the user's cards.
    Outcome checkRow(TableCursor& c) override;
};

inline const QString kCardExpensesPresent = QStringLiteral("      Expense Transactions Present - Cannot Delete.");

}  // namespace tb
