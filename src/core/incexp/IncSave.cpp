// The save and the delete of the income window's rules (IncMain): the checks of a row, its derived
// columns and a copy's lines, which the shared save writes with every balance they move.
#include "core/incexp/IncInput.h"
#include "core/incexp/IncMain.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

namespace tb {

namespace I = col::Income;
namespace D = col::IncomeDetail;

// Three stages in order: IncInput::checkIncome is given the cursor, the selected type (null when
// the row's type is not in the type list) and whether the row is new or a copy; then a
// still-picked payer is checked against the file; only then are the derived columns written.
Outcome IncMain::checkRow() {
    TableCursor& c = *m_rows;
    const int typeAt = typeIndex();
    const IncomeTypeEntry* type = typeAt >= 0 ? &m_types[size_t(typeAt)] : nullptr;
    if (const Outcome values = IncInput::checkIncome(c, type, isNewRow() || m_duplicate); !values.ok) return values;
    // A payer picked from the list may have been deleted since the list was loaded.
    if (!m_payeeFree && m_payerPicked && m_payeeIndex >= 0 && !payeeOnFile(m_payees[size_t(m_payeeIndex)])) {
        // The name is taken before the list is reloaded, because the reload replaces m_payees and
        // the index is reset just below.
        const QString payer = m_payees[size_t(m_payeeIndex)].name;
        m_payees = loadPayees(*m_db, m_state.USER_ID, m_cols.side);
        m_payeeIndex = -1;
        m_payerPicked = false;
        c.setValue(m_cols.payee, QString());
        c.setValue(m_cols.payeeBook, QString());
        // The refusal clears the payer columns and unpicks the payer, so the user has to choose
        // again before saving.
        return Outcome::refused(QStringLiteral("      Payer ") + payer +
                                    QStringLiteral(" is no longer on file. Select another Payer or Double Click to Enter Payer."),
                                m_cols.payee);
    }
    // Null amounts become 0 so that each of the four amounts is a number before the net is worked
    // out from them.
    for (const QString& amount : {I::INAMOUNT, I::INFEDWITH, I::INSTEWITH, I::INOTHRWITH})
        if (c.isNull(amount)) c.setValue(amount, 0.0);
    // INNETAMT is what movedAmount returns, so it must be set here. Save runs checkRow before
    // writeRow, so the net is in place before the bank balance moves by it.
    c.setValue(I::INNETAMT, IncInput::net(c));
    // With no account selected (index -1), the bank columns keep what the row already holds.
    if (m_accountIndex >= 0) {
        c.setValue(I::INBANK, m_accounts[size_t(m_accountIndex)].bank);
        c.setValue(I::INBANKBOOK, m_accounts[size_t(m_accountIndex)].book);
    }
    if (!m_payeeFree && m_payeeIndex >= 0) c.setValue(m_cols.payeeBook, m_payees[size_t(m_payeeIndex)].book);
    return Outcome::done();
}

// writeRow calls this inside its transaction, after it may have replaced a taken number and before
// the row is posted. The lines therefore carry the row's final number, and a failure rolls them
// back with the row.
void IncMain::writeWithRow() {
    if (!m_duplicate || m_copyLines.empty()) return;
    TableCursor detail(*m_db, D::kTable);
    const QString tran = m_rows->text(I::INTRAN);
    detail.open({{D::IDUSER, FilterOp::Eq, m_state.USER_ID}, {D::IDICTRAN, FilterOp::Eq, tran}},
                orderOf({D::IDUSER, D::IDICTRAN, D::IDINVSTNAM}));
    // One stamp for every line, so each line's created and updated times match.
    const QString stamp = storedNow();
    for (const DistributionEntry& e : m_copyLines) {
        detail.append();
        detail.setValue(D::IDUSER, m_state.USER_ID);
        detail.setValue(D::IDICTRAN, tran);
        detail.setValue(D::IDINVSTNAM, e.investment);
        detail.setValue(D::IDCKYEARMN, m_rows->text(I::INCKYRMNTH));
        detail.setValue(D::IDAMOUNT, e.amount);
        detail.setValue(D::IDTAX, e.taxable);
        detail.setValue(D::DateCreated, stamp);
        detail.setValue(D::LastUpdated, stamp);
        detail.post();
    }
}

// TransactionRules uses this for the stored row, as the old amount, and for the edited row, as the
// new amount, so the balance follows the net.
double IncMain::movedAmount(const TableCursor& row) const { return row.number(I::INNETAMT); }

void IncMain::rowSaved() {
    // The copy's lines are written once: a later save of the same row must not add them again.
    m_copyLines.clear();
    rowChanged();
}

Outcome IncMain::cancel() {
    m_copyLines.clear();
    return BankTransactionRules::cancel();
}

Outcome IncMain::canClose() {
    if (Outcome o = BankTransactionRules::canClose(); !o.ok) return o;
    return savePending();
}

// TransactionRules' delete calls this inside its transaction. A non-empty result refuses the
// delete there.
QString IncMain::keepsRow() {
    // Lines another session added since the question are counted again as the income goes.
    const int lines = TableCursor::countRows(*m_db, Schema::table(D::kTable),
                                             {{D::IDUSER, FilterOp::Eq, m_state.USER_ID},
                                              {D::IDICTRAN, FilterOp::Eq, m_rows->text(I::INTRAN)}});
    return lines > 0 ? kDeleteDetailFirst : QString();
}

std::optional<Outcome> IncMain::askDelete(bool newRow) {
    // A new row is not stored yet: it is simply dropped. A stored row goes as it is stored.
    if (m_rows->isEditing()) cancel();
    if (newRow) return Outcome::done();
    const QString tran = m_rows->text(I::INTRAN);
    QString kept;
    // A failed count is ignored here. The delete repeats the count inside its transaction, where a
    // storage error refuses it.
    try {
        kept = keepsRow();
    } catch (const DbError&) {
    }
    if (!m_distribution.empty() || !kept.isEmpty()) {
        GetIncDist(tran);
        return Outcome::refused(kDeleteDetailFirst);
    }
    // A "no" answer refuses with an empty message. Returning nullopt means the delete goes on.
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Income Transacton - ") + tran + QStringLiteral(" ?")))
        return Outcome::refused({});
    return std::nullopt;
}

Outcome IncMain::prepareDistribution() {
    if (!m_rows) return Outcome::refused({});
    // An untouched new row that is not a copy has nothing to distribute yet. A modified row or a
    // copy is saved first.
    if (isNewRow() && !m_modified && !m_duplicate) return Outcome::refused(kIncDistributeUnsaved);
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEmpty()) return Outcome::refused(kIncDistributeUnsaved);
    return Outcome::done();
}

}  // namespace tb
