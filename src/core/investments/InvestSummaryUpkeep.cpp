/*
 * Keeps one user's investment summary table and account balances in step with the history table.
 * There, the '*' mark picks each holding's latest row. writeRows turns marked rows into summary
 * rows in one of two layouts: per holding with a company-and-account label, or per name with sums
 * and a NULL account. storedOrder tells the two apart by looking for a label. rebuild replaces
 * every summary row and refreshNames replaces the rows of some names. resetHistory re-marks the
 * latest rows first, then recomputes the balances and the summary from the new marks. totals adds
 * bank, money market and investment values in cents.
 */
#include "core/investments/InvestSummaryUpkeep.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace S = col::InvestSummary;
namespace H = col::InvestHistory;
namespace A = col::InvestAccounts;
namespace B = col::BankAccounts;

namespace {

const TableDef& summary() { return Schema::table(S::kTable); }
const TableDef& history() { return Schema::table(H::kTable); }
const TableDef& accounts() { return Schema::table(A::kTable); }

// Column names of a table, checked against its definition and quoted.
QString q(const TableDef& t, const QString& column) { return t.quoted(column); }

// Both the created and updated columns of written rows take this, so rows of one statement share
// one moment.
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

}  // namespace

InvestSummaryUpkeep::InvestSummaryUpkeep(Database& db, QString user) : m_db(db), m_user(std::move(user)) {}

// Built once on first use and shared by every caller.
const QString& InvestSummaryUpkeep::duplicateNote() {
    static const QString note = QStringLiteral(" - Please Click Reset History - Duplicate History Marked.");
    return note;
}

// A null name writes rows for every name; any non-null name, even an empty one, adds a name
// filter. The parameters follow the placeholders: user, created, updated, then the WHERE user,
// then the name.
int InvestSummaryUpkeep::writeRows(Order order, const QString& name) {
    const TableDef& s = summary();
    const TableDef& h = history();
    const bool oneName = !name.isNull();
    QVariantList params{m_user, now(), now(), m_user};
    if (oneName) params << name;
    const QString nameFilter = oneName ? QStringLiteral(" AND %1 = ?").arg(q(h, H::VHNAME)) : QString();
    const QString into = QStringLiteral("INSERT INTO \"%1\" (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11, %12, %13, %14)")
                             .arg(s.name(), q(s, S::VSUSER), q(s, S::DateCreated), q(s, S::LastUpdated), q(s, S::VSNAME),
                                  q(s, S::VSSYMBOL), q(s, S::VSTRDATE), q(s, S::VSTYPE), q(s, S::VSPQTY), q(s, S::VSPRICE))
                             .arg(q(s, S::VSFRACTION), q(s, S::VSCLCPRICE), q(s, S::VSAMOUNT), q(s, S::VSACCOUNT));
    QString sql;
    // The account column joins the first ten characters of the company with the account: company
    // "Northfield Savings" and account "BR-1" give "Northfield - BR-1"; a NULL company gives " -
    // BR-1".
    if (order == Order::ByNameCompany) {
        // One row per holding still held (quantity and value above zero).
        sql = into + QStringLiteral(" SELECT ?, ?, ?, %1, %2, %3, %4, %5, %6, %7, %8, %9, "
                                    "substr(coalesce(%10, ''), 1, 10) || ' - ' || coalesce(%11, '') "
                                    "FROM \"%12\" WHERE %13 = ? AND %14 = '*' AND %5 > 0 AND %9 > 0")
                         .arg(q(h, H::VHNAME), q(h, H::VHSYMBOL), q(h, H::VHYRMNTHDY), q(h, H::VHTYPE), q(h, H::VHPQTY),
                              q(h, H::VHPRICE), q(h, H::VHFRACTION), q(h, H::VHCLCPRICE), q(h, H::VHAMOUNT))
                         .arg(q(h, H::VHCOMPANY), q(h, H::VHACCOUNT), h.name(), q(h, H::VHUSER), q(h, H::VHQRYMARK)) +
              nameFilter;
    } else {
        // One row per name with the sums of its holdings; the descriptive columns come from its most recent
        // latest row (the row that gives the group's max() key, as SQLite takes bare columns).
        sql = into + QStringLiteral(" SELECT ?, ?, ?, n, sym, k, typ, qty, price, frac, clc, "
                                    "CASE WHEN qty > 0 AND amt > 0 THEN amt ELSE 0 END, NULL FROM ("
                                    "SELECT %1 AS n, %2 AS sym, %3 AS k, %4 AS typ, TOTAL(%5) AS qty, %6 AS price, "
                                    "%7 AS frac, %8 AS clc, TOTAL(%9) AS amt, MAX(%3 || %10) AS latest "
                                    "FROM \"%11\" WHERE %12 = ? AND %13 = '*'")
                         .arg(q(h, H::VHNAME), q(h, H::VHSYMBOL), q(h, H::VHYRMNTHDY), q(h, H::VHTYPE), q(h, H::VHPQTY),
                              q(h, H::VHPRICE), q(h, H::VHFRACTION), q(h, H::VHCLCPRICE), q(h, H::VHAMOUNT))
                         .arg(q(h, H::VHTRAN), h.name(), q(h, H::VHUSER), q(h, H::VHQRYMARK)) +
              nameFilter + QStringLiteral(" GROUP BY %1)").arg(q(h, H::VHNAME));
    }
    // Grouping by name alone sums the name's holdings across all accounts. A name whose holdings
    // are all sold still gets a row, with 0 as its value.
    return m_db.run(sql, params);
}

// Delete and rewrite sit in one transaction, so the summary is never read half rebuilt.
int InvestSummaryUpkeep::rebuild(Order order) {
    Transaction tx(m_db);
    const TableDef& s = summary();
    m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(s.name(), q(s, S::VSUSER)), {m_user});
    const int rows = writeRows(order, QString());
    tx.commit();
    return rows;
}

// Only the per-holding layout writes a non-empty account; the per-name layout writes NULL. So a
// label means ByNameCompany, and an empty summary reads as ByName.
InvestSummaryUpkeep::Order InvestSummaryUpkeep::storedOrder() {
    const TableDef& s = summary();
    const QVariant labelled = m_db.scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE %2 = ? AND %3 <> '' LIMIT 1")
                                              .arg(s.name(), q(s, S::VSUSER), q(s, S::VSACCOUNT)),
                                          {m_user});
    return labelled.isValid() ? Order::ByNameCompany : Order::ByName;
}

// Each name's rows are replaced in the layout already on file, so a partial refresh never mixes
// the two layouts.
void InvestSummaryUpkeep::refreshNames(const QStringList& names) {
    Transaction tx(m_db);
    const Order order = storedOrder();
    const TableDef& s = summary();
    for (const QString& name : names) {
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ? AND %3 = ?").arg(s.name(), q(s, S::VSUSER), q(s, S::VSNAME)),
                 {m_user, name});
        // A null entry becomes an empty name, so it rewrites the rows of the empty name instead of
        // the whole summary.
        writeRows(order, name.isNull() ? QStringLiteral("") : name);
    }
    tx.commit();
}

// Marks are rewritten before balances and summary are rebuilt, since both read only '*' rows.
void InvestSummaryUpkeep::resetHistory(Order order) {
    Transaction tx(m_db);
    const TableDef& h = history();
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = '' WHERE %3 = ? AND %2 <> ''").arg(h.name(), q(h, H::VHQRYMARK), q(h, H::VHUSER)),
             {m_user});
    // The last row of every holding in date-key and number order takes the mark.
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = '*', %3 = ? WHERE %4 IN (SELECT id FROM (SELECT %4 AS id, "
                            "ROW_NUMBER() OVER (PARTITION BY %5, %6, %7 ORDER BY %8 DESC, %9 DESC, %4 DESC) AS pos "
                            "FROM \"%1\" WHERE %10 = ?) WHERE pos = 1)")
                 .arg(h.name(), q(h, H::VHQRYMARK), q(h, H::LastUpdated), q(h, H::ID), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT),
                      q(h, H::VHNAME), q(h, H::VHYRMNTHDY), q(h, H::VHTRAN))
                 .arg(q(h, H::VHUSER)),
             {now(), m_user});
    recalculateAllAccounts();
    rebuild(order);
    tx.commit();
}

// Counts holdings with more than one marked row, not rows: one holding with three marked rows adds
// 1.
int InvestSummaryUpkeep::duplicateMarks() {
    const TableDef& h = history();
    return m_db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM \"%1\" WHERE %2 = ? AND %3 = '*' "
                               "GROUP BY %4, %5, %6 HAVING COUNT(*) > 1)")
                    .arg(h.name(), q(h, H::VHUSER), q(h, H::VHQRYMARK), q(h, H::VHNAME), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT)),
                {m_user})
        .toInt();
}

// TOTAL gives 0 when the account has no marked rows, so an account holding nothing is set to 0,
// not NULL.
double InvestSummaryUpkeep::recalculateAccount(const QString& account) {
    Transaction tx(m_db);
    const TableDef& h = history();
    const TableDef& a = accounts();
    const double sum = m_db
                           .scalar(QStringLiteral("SELECT TOTAL(%1) FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = '*'")
                                       .arg(q(h, H::VHAMOUNT), h.name(), q(h, H::VHUSER), q(h, H::VHACCOUNT), q(h, H::VHQRYMARK)),
                                   {m_user, account})
                           .toDouble();
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ? WHERE %4 = ? AND %5 = ?")
                 .arg(a.name(), q(a, A::VABALNCE), q(a, A::LastUpdate), q(a, A::VAUSER), q(a, A::VAACCOUNT)),
             {sum, now(), m_user, account});
    tx.commit();
    return sum;
}

// Each account row sums its own marked history rows through the correlated subquery, matched on
// user and account number.
void InvestSummaryUpkeep::recalculateAllAccounts() {
    Transaction tx(m_db);
    const TableDef& h = history();
    const TableDef& a = accounts();
    // One statement: each account takes the sum over its latest rows (0 when it holds nothing).
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = (SELECT TOTAL(%3) FROM \"%4\" WHERE %5 = \"%1\".%6 AND %7 = \"%1\".%8 "
                            "AND %9 = '*'), %10 = ? WHERE %6 = ?")
                 .arg(a.name(), q(a, A::VABALNCE), q(h, H::VHAMOUNT), h.name(), q(h, H::VHUSER), q(a, A::VAUSER),
                      q(h, H::VHACCOUNT), q(a, A::VAACCOUNT), q(h, H::VHQRYMARK))
                 .arg(q(a, A::LastUpdate)),
             {now(), m_user});
    tx.commit();
}

double InvestSummaryUpkeep::summaryValue() {
    const TableDef& s = summary();
    return m_db.scalar(QStringLiteral("SELECT TOTAL(%1) FROM \"%2\" WHERE %3 = ?").arg(q(s, S::VSAMOUNT), s.name(), q(s, S::VSUSER)),
                       {m_user})
        .toDouble();
}

// Each part is turned into cents on its own before totalsLine adds them.
InvestTotals InvestSummaryUpkeep::totals() {
    const TableDef& b = Schema::table(B::kTable);
    const TableDef& a = accounts();
    InvestTotals t;
    t.investments = toCents(summaryValue());
    t.bank = toCents(m_db.scalar(QStringLiteral("SELECT TOTAL(%1) FROM \"%2\" WHERE %3 = ?")
                                     .arg(q(b, B::BKBALNCE), b.name(), q(b, B::BKUSER)),
                                 {m_user})
                         .toDouble());
    t.moneyMarket = toCents(m_db.scalar(QStringLiteral("SELECT TOTAL(%1) FROM \"%2\" WHERE %3 = ?")
                                            .arg(q(a, A::VAMNYMKBALC), a.name(), q(a, A::VAUSER)),
                                        {m_user})
                                .toDouble());
    return t;
}

QString InvestSummaryUpkeep::totalsLine(const InvestTotals& t) {
    // Cents go back to currency units for display: 123456 cents prints as the money text of
    // 1234.56.
    const auto f = [](qint64 cents) { return moneyText(double(cents) / 100.0); };
    return QStringLiteral("Bank + Money Market + Investments: ") + f(t.all()) + QStringLiteral(" = Bank: ") + f(t.bank) +
           QStringLiteral(" + Investment: ") + f(t.investments) + QStringLiteral(" + Money Market: ") + f(t.moneyMarket);
}

}  // namespace tb
