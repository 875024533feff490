// The individual investment history report: one investment followed through a range of months, account by
// account, with the change of its quantity at every row and what the shares held at the end cost.
#include "core/investments/HoldingHistory.h"
#include "core/investments/InvestReason.h"
#include "core/reports/InvestReports.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace H = col::InvestHistory;
namespace S = col::InvestSummary;
using namespace reportsql;

namespace {

const TableDef& live() { return Schema::table(H::kTable); }
const TableDef& archived() { return Schema::table(col::InvestHistArch::kTable); }

// The investment's rows of `from` (live or archive) with the user and name bound first.
QString rowsOf(const TableDef& from) {
    // Column names come from the live table even when `from` is the archive, so both tables must
    // share them; only the FROM clause differs.
    const TableDef& t = live();
    // The first arg() fills %1–%9, which leaves %10–%12 as the lowest markers, so the second arg()
    // fills in the table and the two WHERE columns. The user comes before the name, in the order
    // callers bind them.
    return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM %10 WHERE %11 = ? AND %12 = ?")
        .arg(c(t, H::VHCOMPANY), c(t, H::VHACCOUNT), c(t, H::VHNAME), c(t, H::VHYRMNTHDY), c(t, H::VHTRAN), c(t, H::VHPQTY),
             c(t, H::VHPRICE), c(t, H::VHAMOUNT), c(t, H::VHTRANTYPE))
        .arg(tableSql(from), c(t, H::VHUSER), c(t, H::VHNAME));
}

}  // namespace

const ReportForm& ProgressHistoryReport::describe() {
    // The form is built on the first call and kept from then on, and later calls return the same
    // form.
    static const ReportForm form = [] {
        ReportForm f = investRangeForm({.title = QStringLiteral("Investment Progress Inquiry"),
                                        .caption = QStringLiteral("Investment Progress History Report"),
                                        .helpPage = QStringLiteral("investment_progress_inquiry.htm"),
                                        .size = {470, 290}},
                                       true, QStringLiteral("Print Investment Progress History"),
                                       QStringLiteral("Help with Investment Progress Report"), QStringLiteral("history of the investment"));
        f.listCaption = QStringLiteral("Select investment to Display:");
        f.listHint = QStringLiteral("Select Investment to View Progress");
        f.listMissing = QStringLiteral("Select the Investment to Print.");
        return f;
    }();
    return form;
}

QStringList ProgressHistoryReport::listEntries(Database& db) {
    const TableDef& s = Schema::table(S::kTable);
    // The names come from the summary table, one per distinct name of the current user, sorted; a
    // user with no summary rows gets an empty list.
    Statement st = db.prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? ORDER BY %1").arg(c(s, S::VSNAME), tableSql(s), c(s, S::VSUSER)));
    st.bindAll({user()});
    QStringList names;
    while (st.step()) names << st.text(0);
    return names;
}

ReportHeader ProgressHistoryReport::makeHeader() const {
    ReportHeader h;
    h.title = QStringLiteral("Individual Investment History Report");
    // The name is trimmed here, as every query of this report trims the chosen name before binding
    // it.
    h.subtitle = QStringLiteral("Investment: ") + choice().entry.trimmed();
    const auto heading = [](double x, const char* text) { return ReportText{x, QString::fromLatin1(text), ReportFont::Header, true}; };
    h.headings = {heading(0.2, "Investment Name"), heading(2.8, "Date"),   heading(3.8, "Quantity"), heading(4.8, "Difference"),
                  heading(5.6, "Price"),           heading(6.2, "Amount"), heading(7.0, "Trans. Type")};
    return h;
}

// Only the history rows dated inside the range are counted, with one query per table and the
// results summed. The account headings and the two closing lines per account that writeDetail also
// writes are not counted.
qint64 ProgressHistoryReport::count(Database& db) {
    const TableDef& t = live();
    qint64 rows = 0;
    for (const TableDef* from : {&live(), &archived()})
        rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + rowsOf(*from) +
                              QStringLiteral(" AND %1 >= ? AND %1 <= ?)").arg(c(t, H::VHYRMNTHDY)),
                          {user(), choice().entry.trimmed(), fromDayKey(), toDayKey()})
                    .toLongLong();
    return rows;
}

bool ProgressHistoryReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& t = live();
    const QString name = choice().entry.trimmed();
    // Every row of the investment, live and archived, with the quantity of the holding's row before it (0
    // before its first, even when that row is before the range); then only the rows of the range, by account.
    const QString all = rowsOf(live()) + QStringLiteral(" UNION ALL ") + rowsOf(archived());
    // The window runs before the range filter, so LAG also sees rows dated before the first day.
    // For example, with 100 in January and 150 in March and a range of February to April, the
    // March row shows a difference of 50. The amount comes back as rounded whole cents.
    Statement st = db.prepare(
        QStringLiteral("SELECT * FROM (SELECT account, day, quantity, quantity - IFNULL(LAG(quantity) OVER holding, 0), price, "
                       "CAST(ROUND(amount * 100) AS INTEGER), reason, company, tran FROM "
                       "(SELECT %1 AS company, %2 AS account, %3 AS day, %4 AS tran, %5 AS quantity, %6 AS price, %7 AS amount, "
                       "%8 AS reason FROM (")
                .arg(c(t, H::VHCOMPANY), c(t, H::VHACCOUNT), c(t, H::VHYRMNTHDY), c(t, H::VHTRAN), c(t, H::VHPQTY), c(t, H::VHPRICE),
                     c(t, H::VHAMOUNT), c(t, H::VHTRANTYPE)) +
        all +
        QStringLiteral(")) WINDOW holding AS (PARTITION BY company, account ORDER BY day, tran)) WHERE day >= ? AND day <= ? "
                       "ORDER BY account, company, day, tran"));
    // The user and name are bound twice, once for each side of the UNION ALL, then the range's two
    // day keys.
    st.bindAll({user(), name, user(), name, fromDayKey(), toDayKey()});
    // What the shares held after a holding's last trade row on or before the end of the range cost.
    Statement cost = db.prepare(
        QStringLiteral("SELECT quantity, amount FROM (SELECT %1 AS account, %2 AS day, %3 AS tran, %4 AS quantity, %5 AS amount, "
                       "%6 AS reason FROM (")
            .arg(c(t, H::VHACCOUNT), c(t, H::VHYRMNTHDY), c(t, H::VHTRAN), c(t, H::VHPQTY), c(t, H::VHAMOUNT), c(t, H::VHTRANTYPE)) +
        all + QStringLiteral(")) WHERE account = ? AND reason <> ? AND day <= ? ORDER BY day DESC, tran DESC LIMIT 1"));

    // These hold the account whose rows are being written and whether any row has been written
    // yet; closeAccount reads accountNow.
    QString accountNow;
    bool any = false;
    const auto closeAccount = [&] {
        // The statement is reset before each rebind so that the one prepared statement can run
        // again for every account.
        cost.reset();
        cost.bindAll({user(), name, user(), name, accountNow, kChartReason, toDayKey()});
        // With no matching row, both values stay 0 and the account closes as holding nothing.
        double held = 0, paid = 0;
        if (cost.step()) {
            held = cost.real(0);
            paid = cost.real(1);
        }
        // Below the epsilon the holding counts as empty: quantity 0, no average and $0.00, so
        // nothing is divided by a near-zero quantity. For example, 40 held for 1000 paid prints an
        // average of $25.00 and a cost of $1,000.00.
        const bool holds = held >= HoldingHistory::kQuantityEpsilon;
        // Both lines follow without the bottom check, so they stay on the page of the account's
        // last row.
        return sink(followingLine({textAt(3.8, QString(68, QLatin1Char('-')))})) &&
               sink(followingLine({textAt(0.2, QStringLiteral("Held, average cost and cost:")), amountAt(3.8, quantityText(holds ? held : 0)),
                                   amountAt(5.6, holds ? reportDollars(paid / held) : QString()),
                                   amountAt(6.2, reportDollars(holds ? paid : 0))}));
    };
    while (st.step()) {
        const QString day = st.text(1);
        const QString account = st.text(0);
        // A change of account closes the previous account before the new heading is written; a
        // refusing sink stops the report.
        if (any && account != accountNow && !closeAccount()) return false;
        if (!any || account != accountNow) {
            // The first heading is one line step down, and later ones are 0.3 units down to leave
            // a gap after the previous account's totals.
            if (!sink(ReportLine{{textAt(0.2, QStringLiteral("Account: ") + account)}, any ? 0.3 : 0.15})) return false;
        }
        any = true;
        accountNow = account;
        // Column 5 holds cents, hence reportCents; the name is cut to 35 characters.
        if (!sink(ReportLine{{textAt(0.2, firstChars(name, 35)), textAt(2.8, reportDayKey(day)),
                              amountAt(3.8, quantityText(st.real(2))), amountAt(4.8, quantityText(st.real(3))),
                              amountAt(5.6, reportDollars(st.real(4))), amountAt(6.2, reportCents(st.int64(5))),
                              textAt(7.2, st.text(6))}}))
            return false;
    }
    // When there are no rows at all, nothing is written and the call still succeeds; otherwise the
    // last account is closed here.
    return !any || closeAccount();
}

}  // namespace tb
