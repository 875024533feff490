/*
 * Drives the reconciliation window. It lists the account's written checks and starts on the final
 * row. It keeps a total, in whole cents, of the listed checks that are neither reconciled nor
 * voided. toggleReconciled flips the reconciled mark of the current check through changeCurrent
 * and, on success, steps to the next row. Both toggleReconciled and refresh reread the total
 * afterwards, so it matches what is stored.
 */
#include "core/banking/BankRecn.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"

#include <algorithm>

namespace tb {

namespace E = col::Expenses;

namespace {
// The check status above which a row is a check written: "M" (by hand or entered directly) and "P"
// (printed); "A" waits to be printed and an empty status is no check at all.
const QString kWaitingToPrint = QStringLiteral("A");
}  // namespace

const DataView& BankRecn::view() {
    using G = GridColumn;
    static const DataView view{
        .fields = {{.column = E::EXCHKNO, .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number"),
                    .readOnly = true}},
        .grid =
            {
                {QStringLiteral("ID"), E::ID, G::Integer, {}, true},
                {QStringLiteral("User"), E::EXUSER, G::Text, {}, true},
                {QStringLiteral("Transaction"), E::EXTRAN},
                {QStringLiteral("Type"), E::EXTYPE},
                {.header = QStringLiteral("Description"), .column = E::EXDESC, .chars = 20},
                {QStringLiteral("Book ID"), E::EXBOOKID},
                {.header = QStringLiteral("Payee"), .column = E::EXPAYEE, .chars = 20},
                {QStringLiteral("Amount"), E::EXAMOUNT, G::Money},
                {QStringLiteral("Book ID"), E::EXBKBOOKID},
                {.header = QStringLiteral("Bank Name"), .column = E::EXBKBANK, .chars = 16},
                {QStringLiteral("Account #"), E::EXBKACCNT},
                {QStringLiteral("Check Number"), E::EXCHKNO},
                {QStringLiteral("Check Date"), E::EXCHKDATE, G::Date},
                {QStringLiteral("Reconciled"), E::EXCHKRECN, G::Bool},
                {QStringLiteral("Voided"), E::EXCHKVOID, G::Bool},
                {QStringLiteral("Book ID"), E::EXCRBOOKID},
                {.header = QStringLiteral("Credit Company"), .column = E::EXCRDCOMP, .chars = 16},
                {QStringLiteral("Credit Card Name"), E::EXCRDNAME},
                {QStringLiteral("Credit Card #"), E::EXCRDCDNO},
                {QStringLiteral("Exclude"), E::EXTOTLFLG, G::Bool},
                {QStringLiteral("Date Created"), E::DateCreated, G::DateTime},
                {QStringLiteral("Last Update"), E::LastUpdate, G::DateTime},
            },
    };
    return view;
}

Filter BankRecn::rowsFilter() const {
    Filter f = BankCheckRules::rowsFilter();
    // Compares against "A", so by the comment above "M" and "P" pass, while "A" and an empty
    // status are left out.
    f.push_back({E::EXCHKPRINT, FilterOp::Gt, kWaitingToPrint});
    return f;
}

void BankRecn::opened() {
    // Opens on the last row of the check order, then reads the total.
    cursor()->last();
    readOutstanding();
}

void BankRecn::readOutstanding() {
    // Zeroed first, so that without a connection the total shows as 0.00.
    m_outstanding = 0;
    Database* db = database();
    if (!db) return;
    // One aggregate in whole cents over the rows the window lists, so the total is exact however many
    // checks it adds.
    const TableDef& t = Schema::table(E::kTable);
    QVariantList params;
    // The same filter as the listed rows; whereClause appends its bound values to params in
    // placeholder order.
    const QString where = whereClause(t, rowsFilter(), params);
    // Each amount is rounded to cents before summing, so 12.34 counts as 1234. A NULL amount
    // counts as 0, and a NULL reconciled or voided flag counts as not set.
    const QString sql = QStringLiteral("SELECT IFNULL(SUM(CAST(ROUND(IFNULL(%1, 0) * 100) AS INTEGER)), 0) FROM \"%2\" WHERE %3 "
                                       "AND IFNULL(%4, 0) = 0 AND IFNULL(%5, 0) = 0")
                            .arg(t.quoted(E::EXAMOUNT), t.name(), where, t.quoted(E::EXCHKRECN), t.quoted(E::EXCHKVOID));
    m_outstanding = db->scalar(sql, params).toLongLong();
}

// A negative total shows as 0.00; 1245 cents shows as 12.45.
QString BankRecn::outstandingText() const { return moneyText(double(std::max<qint64>(0, m_outstanding)) / 100.0); }

void BankRecn::rowChanged() {
    BankCheckRules::rowChanged();
    // Reset first, so that with no current row the check reads as unreconciled and cannot be
    // toggled.
    m_reconciled = false;
    m_canToggle = false;
    const TableCursor* c = cursor();
    if (!c || c->isEmpty() || c->position() < 0) return;
    m_reconciled = c->boolean(E::EXCHKRECN);
    // A voided check cannot be toggled.
    m_canToggle = !c->boolean(E::EXCHKVOID);
}

Outcome BankRecn::refresh() {
    // The rows are reread before the total, so the total covers the refreshed list.
    const Outcome o = BankCheckRules::refresh();
    readOutstanding();
    return o;
}

Outcome BankRecn::toggleReconciled() {
    const Outcome o = changeCurrent([](Database&, TableCursor& row) {
        // A voided check was never cashed: there is nothing to reconcile. Left alone, quietly.
        if (row.boolean(E::EXCHKVOID)) return Outcome::refused({});
        row.setValue(E::EXCHKRECN, !row.boolean(E::EXCHKRECN));
        return Outcome::done();
    });
    if (o.ok) {
        TableCursor* c = cursor();
        // Steps to the next check unless already on the last, so consecutive checks can be marked
        // one after another.
        if (c->position() < c->count() - 1) c->next();
        rowChanged();
    }
    // Reread whatever the outcome, so the shown total follows the stored rows.
    readOutstanding();
    return o;
}

}  // namespace tb
