/*
 * Lists the current user's expenses paid from one bank account in check order, and keeps the
 * current row's check number and amount ready for the status bar. setAccount must come before
 * open, because rowsFilter reads PRBKBANK and PRBKACCNT. A change goes through changeCurrent,
 * which parks the caller's function in m_change, posts the row in a transaction where checkRow
 * runs it, and then clears it.
 */
#include "core/banking/BankCheckRules.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

namespace tb {

namespace E = col::Expenses;

void BankCheckRules::setAccount(const QString& bank, const QString& account, const QString& book) {
    PRBKBANK = bank;
    PRBKACCNT = account;
    PRBKBOOKID = book;
}

Filter BankCheckRules::rowsFilter() const {
    return {{E::EXUSER, FilterOp::Eq, m_state.USER_ID},
            {E::EXBKBANK, FilterOp::Eq, PRBKBANK},
            {E::EXBKACCNT, FilterOp::Eq, PRBKACCNT}};
}

Outcome BankCheckRules::open() {
    const bool opened = openTable(E::kTable, rowsFilter(),
                                  orderOf({E::EXUSER, E::EXBKBANK, E::EXBKACCNT, E::EXCHKPRINT, E::EXYRMNTH, E::EXCHKNO}),
                                  {E::DateCreated, E::LastUpdate});
    // A failed open is refused with its message only when a connection exists; without one the
    // outcome is done and nothing is listed.
    if (!opened) return database() ? Outcome::refused(kCannotOpenExpenses) : Outcome::done();
    if (cursor()->isEmpty()) m_ask.ok(kNoExpenseRecords);
    // The subclass hook runs before rowChanged, so the status bar follows whatever row opened()
    // moved to.
    this->opened();
    rowChanged();
    return Outcome::done();
}

void BankCheckRules::rowChanged() {
    m_checkNumber.clear();
    m_amount.clear();
    const TableCursor* c = cursor();
    if (!c || c->isEmpty() || c->position() < 0) return;
    m_checkNumber = c->text(E::EXCHKNO).trimmed();
    // The amount is shown only beside a check number; a NULL amount stays empty.
    if (!m_checkNumber.isEmpty() && !c->isNull(E::EXAMOUNT)) m_amount = moneyText(c->number(E::EXAMOUNT));
}

Outcome BankCheckRules::changeCurrent(const std::function<Outcome(Database&, TableCursor&)>& change) {
    TableCursor* c = cursor();
    if (!c || c->isEmpty()) return Outcome::done();
    // A pending edit is dropped so the change starts from the stored row.
    if (c->isEditing()) c->cancel();
    m_change = change;
    // The row is read afresh as stored inside the transaction, and checkRow makes the change.
    Outcome o = postInTransaction([](Database&, TableCursor& row) { row.edit(); });
    // Cleared so that a later post through checkRow does not replay this change.
    m_change = nullptr;
    // Still editing means the post was refused or failed: the buffer is discarded and the row
    // reread as stored.
    if (c->isEditing()) {
        c->cancel();
        c->invalidate(c->rowId());
    }
    rowChanged();
    return o;
}

Outcome BankCheckRules::checkRow(TableCursor& c) {
    // Without a pending change, a post passes unchanged.
    return m_change ? m_change(c.database(), c) : Outcome::done();
}

}  // namespace tb
