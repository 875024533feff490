/*
 * Voids a check, or takes the void back, on the current expense row, keeping the bank account and
 * any credit card balance in step. view lists the row's expense columns with a read-only check
 * number. rowChanged derives the void flag and the state text for the current row. toggleVoid
 * edits that row through changeCurrent and moves the money with BankMoves and moveCardBalance.
 */
#include "core/banking/BankVoid.h"

#include "core/banking/BankMoves.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

namespace tb {

namespace E = col::Expenses;
namespace R = col::CreditCards;

namespace {

// Adds `change` to the balance of the user's card with exactly this number. A card no longer on file
// has no balance to keep: nothing changes.
void moveCardBalance(Database& db, const QString& user, const QString& number, double change) {
    // Filtered on user and exact number, so a card of another user with the same number is never
    // touched.
    TableCursor cards(db, R::kTable);
    cards.open({{R::CRUSER, FilterOp::Eq, user}, {R::CREDCARDNO, FilterOp::Eq, number}}, orderOf({R::CRUSER, R::CREDCARDNO}));
    if (cards.isEmpty()) return;
    cards.edit();
    // The change is added as given: voiding a 40.00 check raises the card balance by 40.00, and
    // taking the void back lowers it by 40.00.
    cards.setValue(R::CRBALNCE, cards.number(R::CRBALNCE) + change);
    cards.setValue(R::LastUpdated, storedNow());
    cards.post();
}

}  // namespace

const DataView& BankVoid::view() {
    using G = GridColumn;
    static const DataView view{
        .fields = {{.column = E::EXCHKNO, .caption = QStringLiteral("Check #"), .hint = QStringLiteral("Check Number"),
                    .readOnly = true}},
        .grid =
            {
                {QStringLiteral("Transaction"), E::EXTRAN, G::Text, {}, true},
                {QStringLiteral("Type"), E::EXTYPE, G::Text, {}, true},
                {.header = QStringLiteral("Description"), .column = E::EXDESC, .chars = 20},
                {QStringLiteral("Book ID"), E::EXBOOKID},
                {.header = QStringLiteral("Payee"), .column = E::EXPAYEE, .chars = 20},
                {QStringLiteral("Amount"), E::EXAMOUNT, G::Money},
                {QStringLiteral("Book ID"), E::EXBKBOOKID},
                {.header = QStringLiteral("Bank Name"), .column = E::EXBKBANK, .chars = 16},
                {QStringLiteral("Account"), E::EXBKACCNT},
                {QStringLiteral("Check #"), E::EXCHKNO},
                {QStringLiteral("Check Date"), E::EXCHKDATE, G::Date},
                {QStringLiteral("Reconciled"), E::EXCHKRECN, G::Bool},
                {QStringLiteral("Voided"), E::EXCHKVOID, G::Bool},
                {QStringLiteral("Book ID"), E::EXCRBOOKID},
                {.header = QStringLiteral("Credit Company"), .column = E::EXCRDCOMP, .chars = 16},
                {QStringLiteral("Credit Card"), E::EXCRDNAME, G::Text, {}, true},
                {QStringLiteral("Credit Card #"), E::EXCRDCDNO},
                {QStringLiteral("Date Created"), E::DateCreated, G::DateTime},
                {QStringLiteral("Last Update"), E::LastUpdate, G::DateTime},
            },
    };
    return view;
}

void BankVoid::rowChanged() {
    BankCheckRules::rowChanged();
    // Reset first, so with no row, or the cursor before the first one, the window shows no state.
    m_voided = false;
    m_stateText.clear();
    const TableCursor* c = cursor();
    if (!c || c->isEmpty() || c->position() < 0) return;
    m_voided = c->boolean(E::EXCHKVOID);
    // Voided wins over Reconciled when both flags are set; a row with neither shows nothing.
    if (m_voided)
        m_stateText = QStringLiteral("Voided");
    else if (c->boolean(E::EXCHKRECN))
        m_stateText = QStringLiteral("Reconciled");
}

Outcome BankVoid::toggleVoid() {
    return changeCurrent([this](Database& db, TableCursor& row) {
        // A check the bank has cleared stays as it is.
        if (row.boolean(E::EXCHKRECN)) return Outcome::refused(kVoidReconciled);
        // Each press flips the flag, so one button both voids and restores.
        const bool voiding = !row.boolean(E::EXCHKVOID);
        const double amount = row.number(E::EXAMOUNT);
        // Voiding a 40.00 check gives +40.00 to the account; taking the void back gives -40.00.
        const double change = voiding ? amount : -amount;
        row.setValue(E::EXCHKVOID, voiding);
        // EXTOTLFLG is set together with the void flag, to the same value each time.
        row.setValue(E::EXTOTLFLG, voiding);
        // The account takes the money back (or pays again); an account closed or gone refuses, and then
        // nothing is voided either.
        BankMoves moves(db, m_state);
        if (!moves.move(row.text(E::EXBKACCNT), change)) return Outcome::refused(moves.refusal());
        const QString card = row.text(E::EXCRDCDNO);
        // A row with no card number skips the card; a number with no card on file changes nothing.
        if (!card.isEmpty()) moveCardBalance(db, m_state.USER_ID, card, change);
        return Outcome::done();
    });
}

}  // namespace tb
