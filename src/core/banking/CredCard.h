// Credit cards: lists the user's cards, creates them from the issuing bank's contact, and deletes a card
// only when no expense was charged to it and its balance is zero.
#pragma once

#include "core/shell/DataRules.h"
#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <functional>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

class CredCard final : public DataRules {
public:
    CredCard(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~CredCard() override;
    CredCard(const CredCard&) = delete;
    CredCard& operator=(const CredCard&) = delete;

    // The form and the grid as the window shows them.
    static const FieldTable& fields();
    static std::vector<GridColumn> gridColumns();

    // Connects and opens the user's cards; a failed connection follows the sign-on status rule and leaves
    // the table closed, as does a table that cannot be opened.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_cards.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // Shows the company selection window modally (set by the window); a chosen contact sets PRSELECT_FLG
    // and the PRBOOKID/PRCOMPANY/PRCOMPANY2 fields of the state.
    std::function<void()> selectCompany;
    // The navigator's insert: a company chosen through `selectCompany` becomes a new, unposted card.
    // Nothing is added when no company was chosen.
    Outcome newRow() override;
    // A field typed by the user: "CREDCDNAME", "CREDCARDNO", "CREDDESC", "CRMAXAMT" or "CRBALNCE" (amounts),
    // "CREXPDATE" (a date). The book and bank come from the contact and cannot be typed. Starts editing the
    // current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // Posts the row (a new or edited card) in one transaction.
    Outcome save() override;
    // Refused with a warning while an expense names the card, silently while the balance is not zero, and
    // otherwise after the user says Yes.
    Outcome deleteCurrent() override;

private:
    bool beforePost(TableCursor& c);
    bool usedByExpenses();

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_cards;
    Outcome m_refusal;
};

inline const QString kCardExpensesPresent = QStringLiteral("      Expense Transactions Present - Cannot Delete.");

}  // namespace tb
