// The save and the delete of the income window's rules (IncMain): the checks of a row, its derived
// columns and a copy's lines, which the shared save writes with every balance they move.
#include "core/incexp/IncInput.h"
#include "core/incexp/IncMain.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

namespace tb {

Outcome IncMain::checkRow() {
    TableCursor& c = *m_rows;
    const int typeAt = typeIndex();
    const IncomeTypeEntry* type = typeAt >= 0 ? &m_types[size_t(typeAt)] : nullptr;
    if (const Outcome values = IncInput::checkIncome(c, type, isNewRow() || m_duplicate); !values.ok) return values;
    // A payer picked from the list may have been deleted since the list was loaded.
    if (!m_payeeFree && m_payerPicked && m_payeeIndex >= 0 && !payeeOnFile(m_payees[size_t(m_payeeIndex)])) {
        const QString payer = m_payees[size_t(m_payeeIndex)].name;
        m_payees = loadPayees(*m_db, m_state.USER_ID, m_cols.side);
        m_payeeIndex = -1;
        m_payerPicked = false;
        c.setValue(m_cols.payee, QString());
        c.setValue(m_cols.payeeBook, QString());
        return Outcome::refused(QStringLiteral("      Payer ") + payer +
                                    QStringLiteral(" is no longer on file. Select another Payer or Double Click to Enter Payer."),
                                m_cols.payee);
    }
    for (const char* col : {"INAMOUNT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        if (c.isNull(QString::fromLatin1(col))) c.setValue(QString::fromLatin1(col), 0.0);
    c.setValue(QStringLiteral("INNETAMT"), IncInput::net(c));
    if (m_accountIndex >= 0) {
        c.setValue(QStringLiteral("INBANK"), m_accounts[size_t(m_accountIndex)].bank);
        c.setValue(QStringLiteral("INBANKBOOK"), m_accounts[size_t(m_accountIndex)].book);
    }
    if (!m_payeeFree && m_payeeIndex >= 0) c.setValue(m_cols.payeeBook, m_payees[size_t(m_payeeIndex)].book);
    return Outcome::done();
}

void IncMain::writeWithRow() {
    if (!m_duplicate || m_copyLines.empty()) return;
    TableCursor detail(*m_db, QStringLiteral("IncomeDetail"));
    const QString tran = m_rows->text(QStringLiteral("INTRAN"));
    detail.open({{QStringLiteral("IDUSER"), FilterOp::Eq, m_state.USER_ID}, {QStringLiteral("IDICTRAN"), FilterOp::Eq, tran}},
                QStringLiteral("IDUSER;IDICTRAN;IDINVSTNAM"));
    const QString stamp = storedNow();
    for (const DistributionEntry& e : m_copyLines) {
        detail.append();
        detail.setValue(QStringLiteral("IDUSER"), m_state.USER_ID);
        detail.setValue(QStringLiteral("IDICTRAN"), tran);
        detail.setValue(QStringLiteral("IDINVSTNAM"), e.investment);
        detail.setValue(QStringLiteral("IDCKYEARMN"), m_rows->text(QStringLiteral("INCKYRMNTH")));
        detail.setValue(QStringLiteral("IDAMOUNT"), e.amount);
        detail.setValue(QStringLiteral("IDTAX"), e.taxable);
        detail.setValue(QStringLiteral("DateCreated"), stamp);
        detail.setValue(QStringLiteral("LastUpdated"), stamp);
        detail.post();
    }
}

double IncMain::movedAmount(const TableCursor& row) const { return row.number(QStringLiteral("INNETAMT")); }

void IncMain::rowSaved() {
    m_copyLines.clear();
    rowChanged();
}

Outcome IncMain::cancel() {
    m_copyLines.clear();
    return TransactionRules::cancel();
}

Outcome IncMain::canClose() {
    if (Outcome o = TransactionRules::canClose(); !o.ok) return o;
    return savePending();
}

QString IncMain::keepsRow() {
    // Lines another session added since the question are counted again as the income goes.
    const int lines = TableCursor::countRows(*m_db, Schema::table(QStringLiteral("IncomeDetail")),
                                             {{QStringLiteral("IDUSER"), FilterOp::Eq, m_state.USER_ID},
                                              {QStringLiteral("IDICTRAN"), FilterOp::Eq, m_rows->text(QStringLiteral("INTRAN"))}});
    return lines > 0 ? kDeleteDetailFirst : QString();
}

Outcome IncMain::deleteCurrent() {
    if (!m_rows) return Outcome::done();
    // A new row is not stored yet: it is simply dropped. A stored row goes as it is stored.
    const bool inserting = isNewRow();
    if (m_rows->isEditing()) cancel();
    if (inserting || m_rows->isEmpty()) return Outcome::done();
    const QString tran = m_rows->text(QStringLiteral("INTRAN"));
    QString kept;
    try {
        kept = keepsRow();
    } catch (const DbError&) {
    }
    if (!m_distribution.empty() || !kept.isEmpty()) {
        GetIncDist(tran);
        return Outcome::refused(kDeleteDetailFirst);
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Income Transacton - ") + tran + QStringLiteral(" ?")))
        return Outcome::refused({});
    return removeStored();
}

Outcome IncMain::prepareDistribution() {
    if (!m_rows) return Outcome::refused({});
    if (isNewRow() && !m_modified && !m_duplicate) return Outcome::refused(kIncDistributeUnsaved);
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEmpty()) return Outcome::refused(kIncDistributeUnsaved);
    return Outcome::done();
}

}  // namespace tb
