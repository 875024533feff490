// The save and the delete of the income window's rules (IncMain): the checks of a row, its derived
// columns, and the writes with every balance they move.
#include "core/incexp/IncInput.h"
#include "core/incexp/IncMain.h"
#include "core/incexp/IncPosting.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"

#include <QDateTime>

namespace tb {

Outcome IncMain::checkBeforeSave() {
    TableCursor& c = *m_rows;
    const int typeAt = typeIndex();
    const IncomeTypeEntry* type = typeAt >= 0 ? &m_types[size_t(typeAt)] : nullptr;
    const Outcome values = IncInput::checkIncome(c, type, isNewRow() || m_duplicate);
    if (!values.ok) return refuse(values);
    // A payer picked from the list may have been deleted since the list was loaded.
    if (m_payeeFree || !m_payerPicked || m_payeeIndex < 0 || payeeOnFile(m_payees[size_t(m_payeeIndex)]))
        return Outcome::done();
    const QString payer = m_payees[size_t(m_payeeIndex)].name;
    m_payees = loadPayees(*m_db, m_state.USER_ID, m_cols.side);
    m_payeeIndex = -1;
    m_payerPicked = false;
    c.setValue(m_cols.payee, QString());
    c.setValue(m_cols.payeeBook, QString());
    return refuse(Outcome::refused(QStringLiteral("      Payer ") + payer +
                                       QStringLiteral(" is no longer on file. Select another Payer or Double Click to Enter Payer."),
                                   m_cols.payee));
}

void IncMain::writeDerivedColumns() {
    TableCursor& c = *m_rows;
    c.setValue(QStringLiteral("INUSER"), m_state.USER_ID);
    c.setValue(QStringLiteral("INCKYRMNTH"), yearMonthKey(c.dateTime(QStringLiteral("INCHKDATE")).date()));
    for (const char* col : {"INAMOUNT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        if (c.isNull(QString::fromLatin1(col))) c.setValue(QString::fromLatin1(col), 0.0);
    c.setValue(QStringLiteral("INNETAMT"), c.number(QStringLiteral("INAMOUNT")) - c.number(QStringLiteral("INFEDWITH")) -
                                               c.number(QStringLiteral("INSTEWITH")) - c.number(QStringLiteral("INOTHRWITH")));
    if (m_accountIndex >= 0) {
        const BankAccountEntry& e = m_accounts[size_t(m_accountIndex)];
        c.setValue(QStringLiteral("INBANK"), e.bank);
        c.setValue(QStringLiteral("INBANKBOOK"), e.book);
    }
    if (!m_payeeFree && m_payeeIndex >= 0) c.setValue(m_cols.payeeBook, m_payees[size_t(m_payeeIndex)].book);
    if (m_fieldFocused) c.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
}

Outcome IncMain::save() {
    if (!m_rows || !m_rows->isEditing()) return Outcome::done();
    if (const Outcome check = checkBeforeSave(); !check.ok) return check;
    writeDerivedColumns();
    static const std::vector<DistributionEntry> kNoLines;
    IncPosting::Result r;
    try {
        r = IncPosting::save(*m_rows, m_state, m_duplicate ? m_copyLines : kNoLines);
    } catch (const DbError& e) {
        // Nothing was kept. A row the cursor already took for written is read back as stored.
        if (!m_rows->isEditing()) {
            m_rows->refresh();
            rowChanged();
        }
        return refuse(Outcome::refused(QStringLiteral("      The Income Transaction was not saved: ") + e.message()));
    }
    if (r.refusal == kIncomeGone) {
        // Deleted in another session: there is nothing left to save.
        m_rows->cancel();
        m_rows->refresh();
        cancel();
        return Outcome::refused(r.refusal);
    }
    if (!r.refusal.isEmpty()) {
        if (r.focus == m_cols.account) {
            // The account left the open accounts: the list shows what is open now.
            m_accounts = loadOpenAccounts(*m_db, m_state.USER_ID);
            m_accountIndex = findAccount(m_accounts, m_rows->text(m_cols.account));
        }
        return refuse(Outcome::refused(r.refusal, r.focus));
    }
    for (const auto& [account, balance] : r.balances) setAccountBalance(account, balance);
    // Every balance shown as stored now, also one another window moved meanwhile.
    reloadBalances();
    m_pending.clear();
    m_status.clear();
    m_duplicate = false;
    m_copyLines.clear();
    rowChanged();
    return Outcome::done();
}

Outcome IncMain::cancel() {
    m_copyLines.clear();
    return TransactionRules::cancel();
}

Outcome IncMain::canClose() {
    if (Outcome o = TransactionRules::canClose(); !o.ok) return o;
    return savePending();
}

Outcome IncMain::deleteCurrent() {
    if (!m_rows) return Outcome::done();
    // A new row is not stored yet: it is simply dropped. A stored row goes as it is stored.
    const bool inserting = isNewRow();
    if (m_rows->isEditing()) cancel();
    if (inserting || m_rows->isEmpty()) return Outcome::done();
    const QString tran = m_rows->text(QStringLiteral("INTRAN"));
    int lines = 0;
    try {
        lines = IncPosting::lineCount(*m_rows, m_state.USER_ID, tran);
    } catch (const DbError&) {
    }
    if (!m_distribution.empty() || lines > 0) {
        GetIncDist(tran);
        return Outcome::refused(kDeleteDetailFirst);
    }
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Income Transacton - ") + tran + QStringLiteral(" ?")))
        return Outcome::refused({});
    IncPosting::Result r;
    try {
        r = IncPosting::remove(*m_rows, m_state);
    } catch (const DbError& e) {
        r.refusal = QStringLiteral("      The Income Transaction was not deleted: ") + e.message();
    }
    if (!r.refusal.isEmpty()) {
        m_rows->refresh();
        rowChanged();
        return Outcome::refused(r.refusal);
    }
    for (const auto& [account, balance] : r.balances) setAccountBalance(account, balance);
    reloadBalances();
    if (const int i = r.balances.empty() ? -1 : findAccount(m_accounts, r.balances.back().first); i >= 0) showBalance(i);
    rowChanged();
    return Outcome::done();
}

Outcome IncMain::prepareDistribution() {
    if (!m_rows) return Outcome::refused({});
    if (isNewRow() && !m_modified && !m_duplicate) return Outcome::refused(kIncDistributeUnsaved);
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEmpty()) return Outcome::refused(kIncDistributeUnsaved);
    return Outcome::done();
}

}  // namespace tb
