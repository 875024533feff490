// Credit cards: lists the user's cards, creates them from the issuing bank's contact, and deletes a card
// only when no expense was charged to it and its balance is zero.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

class CredCard final {
public:
    CredCard(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~CredCard();
    CredCard(const CredCard&) = delete;
    CredCard& operator=(const CredCard&) = delete;

    // Window shown / closed.
    void onShow();
    void onClose();

    // Connects and opens the user's cards; a failed connection follows the sign-on status rule and leaves
    // the table closed, as does a table that cannot be opened. Always true.
    bool OpenDataBase();
    void close();
    TableCursor* cards() { return m_cards.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // The navigator's insert: `showCompanySelection` shows the company selection window modally; a chosen
    // company becomes a new, unposted card. Nothing is added when no company was chosen.
    Outcome addFromCompanyContact(const std::function<void()>& showCompanySelection);
    // A field typed by the user: "CREDCDNAME", "CREDCARDNO", "CREDDESC", "CRMAXAMT" or "CRBALNCE" (amounts),
    // "CREXPDATE" (a date). The book and bank come from the contact and cannot be typed. Starts editing the
    // current row when needed.
    Outcome setField(const QString& column, const QString& text);
    // Posts the row (a new or edited card) in one transaction.
    Outcome save();
    void cancel();
    // The delete button: refused with a warning while an expense names the card, silently while the
    // balance is not zero, and otherwise after the user says Yes.
    Outcome deleteButton();

    // The grid's columns (table column names, in order) and their headers as the window shows them.
    static QStringList gridColumns();
    static QStringList gridHeaders();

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
