// The capital gain/loss report (and its "sold securities" mode): sales and transfers out of a range with
// the cost of their shares at the holding's average cost, read from the history rows that posting keeps
// in step with the transactions (each trade's row carries the shares held and what they cost after it).
#include "core/investments/InvestReason.h"
#include "core/reports/InvestReports.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <optional>

namespace tb {

namespace T = col::InvestTransact;
namespace H = col::InvestHistory;
using namespace reportsql;

namespace {

// Both forms are built once, on the first call. The mode only picks the caption and the help page.
const ReportForm& formOf(bool capitalGain) {
    const auto make = [](bool gain) {
        return investRangeForm({.title = QStringLiteral("Investment Capital Gain / Loss Report"),
                                .caption = gain ? QStringLiteral("Investment Capital Gain/Loss Report")
                                                : QStringLiteral("Investment Sold Securities Report"),
                                .helpPage = gain ? QStringLiteral("investment_cap_gain_loss_Report.htm")
                                                 : QStringLiteral("sold_security_achieve_report.htm"),
                                .size = {470, 220}},
                               false, QStringLiteral("Print Investment Account Progress"),
                               QStringLiteral("Help with Investment Account Progress"), QStringLiteral("sales or transfers out"));
    };
    static const ReportForm gain = make(true), sold = make(false);
    return capitalGain ? gain : sold;
}

// Every query in the report runs over the live table and its archived twin, joined by UNION ALL.
const TableDef& liveTransactions() { return Schema::table(T::kTable); }
const TableDef& archivedTransactions() { return Schema::table(col::InvestTranArch::kTable); }
const TableDef& liveHistory() { return Schema::table(H::kTable); }
const TableDef& archivedHistory() { return Schema::table(col::InvestHistArch::kTable); }

// The transactions of `t` of a reason in the list, with the columns a transaction line prints:
// account, name, date key, quantity, price, amount and commission in cents, reason.
QString lineColumns(const TableDef& t, const QString& alias) {
    const auto a = [&](const QString& column) { return alias + QLatin1Char('.') + c(t, column); };
    // Money columns are rounded to whole cents in SQL, so an amount of 12.34 reads as 1234. The
    // order of the eight columns is what transactionLine reads by index and what ORDER BY 1, 2, 3
    // sorts on.
    return QStringLiteral("%1, %2, %3, %4, %5, CAST(ROUND(%6 * 100) AS INTEGER), CAST(ROUND(%7 * 100) AS INTEGER), %8")
        .arg(a(T::VRACCOUNT), a(T::VRNAME), a(T::VRYRMNTHDY), a(T::VRPQTY), a(T::VRPRICE), a(T::VRAMOUNT), a(T::VRCOMMSION),
             a(T::VRTRANTYPE));
}

// The sales and transfers out of the range in `t`, each with what its shares cost: the cost the holding's
// trade row before it carried less the cost its own row carries (nothing when no row of the holding comes
// before it, or its row is not found).
QString salesOf(const TableDef& t, const TableDef& h) {
    const auto hc = [&](const QString& column) { return c(h, column); };
    // LAG gives each history row the amount of the previous row of the same company, account and
    // name, ordered by date key then by trade number. The first row of a holding gets NULL. The
    // second bound value excludes rows of that reason from the window altogether.
    const QString trades =
        QStringLiteral("SELECT %1, %2, %3, %4, %5, LAG(%5) OVER (PARTITION BY %2, %3, %4 ORDER BY %6, %1) AS before "
                       "FROM %7 WHERE %8 = ? AND %9 <> ?")
            .arg(hc(H::VHTRAN), hc(H::VHCOMPANY), hc(H::VHACCOUNT), hc(H::VHNAME), hc(H::VHAMOUNT), hc(H::VHYRMNTHDY), tableSql(h),
                 hc(H::VHUSER), hc(H::VHTRANTYPE));
    // A sale's row is matched through VRHISTTRAN plus company, name and account. Example: before
    // 1500.00 and own 900.00 give a cost of 60000 cents. A missing earlier row or a missing match
    // leaves NULL, which means unknown.
    return QStringLiteral("SELECT ") + lineColumns(t, QStringLiteral("t")) +
           QStringLiteral(", CASE WHEN h.before IS NULL THEN NULL ELSE CAST(ROUND((h.before - h.%1) * 100) AS INTEGER) END, t.%15 "
                          "FROM %4 t LEFT JOIN (%5) h ON h.%6 = t.%7 AND h.%8 = t.%9 AND h.%10 = t.%2 AND h.%11 = t.%12 "
                          "WHERE t.%13 = ? AND t.%3 >= ? AND t.%3 <= ? AND t.%14 IN (?, ?)")
               .replace(QStringLiteral("%15"), c(t, T::VRTRAN))
               .arg(hc(H::VHAMOUNT), c(t, T::VRNAME), c(t, T::VRYRMNTHDY), tableSql(t), trades, hc(H::VHTRAN), c(t, T::VRHISTTRAN),
                    hc(H::VHCOMPANY), c(t, T::VRCOMPANY))
               .arg(hc(H::VHNAME), hc(H::VHACCOUNT), c(t, T::VRACCOUNT), c(t, T::VRUSER), c(t, T::VRTRANTYPE));
}

QVariantList salesParams(const QString& user, const QString& from, const QString& to) {
    // The order follows the placeholders: user and the excluded reason for the history subquery,
    // then user, the from and to keys and the two reasons for the sales. That makes seven values
    // per salesOf.
    return {user, kChartReason, user, from, to, investReasonText(InvestReason::Sell), investReasonText(InvestReason::TransferFrom)};
}

ReportLine transactionLine(const Statement& st) {
    // NULL money prints blank rather than 0.00.
    const auto money = [&st](int i) { return st.isNull(i) ? QString() : reportCents(st.int64(i)); };
    return ReportLine{{textAt(0.2, firstChars(st.text(0), 15)), textAt(1.35, firstChars(st.text(1), 21)),
                       textAt(3.0, reportDayKey(st.text(2))), amountAt(4.0, st.isNull(3) ? QString() : quantityText(st.real(3))),
                       amountAt(4.8, st.isNull(4) ? QString() : reportDollars(st.real(4))), amountAt(5.6, money(5)),
                       amountAt(6.7, money(6)), textAt(7.4, st.text(7))}};
}

// Printed wherever a cost or a gain cannot be worked out.
const QString kUnknown = QStringLiteral("unknown");

}  // namespace

const ReportForm& CapitalGainReport::describe(Mode mode) { return formOf(mode == Mode::CapitalGain); }

ReportHeader CapitalGainReport::makeHeader() const {
    ReportHeader h;
    h.title = form().look.caption;
    h.subtitle = rangeText();
    // The headings follow the column order transactionLine prints.
    h.headings = {textAt(0.2, QStringLiteral("Account No.")), textAt(1.35, QStringLiteral("Investment Name")),
                  textAt(3.0, QStringLiteral("Date")),        textAt(4.0, QStringLiteral("Quantity")),
                  textAt(4.8, QStringLiteral("Price")),       textAt(5.7, QStringLiteral("Amount")),
                  textAt(6.5, QStringLiteral("Commission")),  textAt(7.4, QStringLiteral("Type"))};
    return h;
}

qint64 CapitalGainReport::count(Database& db) {
    qint64 rows = 0;
    // Uses the same filter as the sales query in writeDetail, over both tables, without the
    // history join.
    for (const TableDef* t : {&liveTransactions(), &archivedTransactions()})
        rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 <= ? AND %4 IN (?, ?)")
                              .arg(tableSql(*t), c(*t, T::VRUSER), c(*t, T::VRYRMNTHDY), c(*t, T::VRTRANTYPE)),
                          {user(), fromDayKey(), toDayKey(), investReasonText(InvestReason::Sell),
                           investReasonText(InvestReason::TransferFrom)})
                    .toLongLong();
    return rows;
}

bool CapitalGainReport::writeDetail(Database& db, const LineSink& sink) {
    // Columns: 0-7 the line, 8 the cost of the shares in cents (null: unknown), 9 the number.
    Statement st = db.prepare(salesOf(liveTransactions(), liveHistory()) + QStringLiteral(" UNION ALL ") +
                              salesOf(archivedTransactions(), archivedHistory()) + QStringLiteral(" ORDER BY 1, 2, 3, 10"));
    QVariantList params = salesParams(user(), fromDayKey(), toDayKey());
    // The values are bound twice, once for each half of the UNION.
    params += salesParams(user(), fromDayKey(), toDayKey());
    st.bindAll(params);

    // The purchases and splits of a holding, whenever they were, live then archived.
    const auto boughtOf = [&](const TableDef& t) {
        return QStringLiteral("SELECT ") + lineColumns(t, QStringLiteral("t")) +
               QStringLiteral(", t.%1 FROM %2 t WHERE t.%3 = ? AND t.%4 = ? AND t.%5 = ? AND t.%6 IN (?, ?)")
                   .arg(c(t, T::VRTRAN), tableSql(t), c(t, T::VRUSER), c(t, T::VRACCOUNT), c(t, T::VRNAME), c(t, T::VRTRANTYPE));
    };
    // Ordered by date key, then trade number. It is bound again for each holding in
    // closeInvestment.
    Statement bought = db.prepare(boughtOf(liveTransactions()) + QStringLiteral(" UNION ALL ") + boughtOf(archivedTransactions()) +
                                  QStringLiteral(" ORDER BY 3, 9"));

    // All sums are in cents except the share quantity. The investment sums cover one holding, the
    // account sums one account, and the total sums the whole report.
    qint64 commissionInvestment = 0, gainInvestment = 0;
    double quantityInvestment = 0;
    bool unknownInvestment = false;
    qint64 soldAccount = 0, gainAccount = 0, soldTotal = 0, gainTotal = 0;
    int unknownSales = 0;
    QString accountNow, nameNow;
    bool first = true;

    // Prints the holding's purchases and splits of any date, after its sales in the range, then
    // its subtotals and a reset. Rebinding is safe only after reset(). The key is bound twice,
    // once per half of the UNION.
    const auto closeInvestment = [&] {
        const QVariantList key{user(), accountNow, nameNow, investReasonText(InvestReason::Purchase), investReasonText(InvestReason::Split)};
        bought.reset();
        bought.bindAll(key + key);
        while (bought.step())
            if (!sink(transactionLine(bought))) return false;
        const bool ok =
            sink(followingLine({textAt(4.0, kSubtotalRule), textAt(5.6, kSubtotalRule), textAt(6.7, kSubtotalRule)})) &&
            sink(followingLine({textAt(1.1, QStringLiteral("Total Investment Purchased Gain/Loss:")),
                                amountAt(4.0, quantityText(quantityInvestment)),
                                amountAt(5.6, unknownInvestment ? kUnknown : reportCents(gainInvestment)),
                                amountAt(6.7, reportCents(commissionInvestment))}));
        commissionInvestment = gainInvestment = 0;
        quantityInvestment = 0;
        unknownInvestment = false;
        return ok;
    };
    // Prints and resets the account sums. The report-wide sums keep going.
    const auto closeAccount = [&] {
        const bool ok = sink(followingLine({textAt(5.6, kSubtotalRule)}, 0.3)) &&
                        sink(followingLine({textAt(3.6, QStringLiteral("Total Account Sold:")), amountAt(5.6, reportCents(soldAccount))})) &&
                        sink(followingLine({textAt(3.6, QStringLiteral("Account Gain/Loss:")), amountAt(5.6, reportCents(gainAccount))}));
        soldAccount = gainAccount = 0;
        return ok;
    };

    while (st.step()) {
        const QString account = st.text(0), name = st.text(1);
        // A new name closes only the holding. A new account closes the holding and then the
        // account.
        if (!first && (account != accountNow || name != nameNow)) {
            if (!closeInvestment()) return false;
            if (account != accountNow && !closeAccount()) return false;
        }
        ReportLine line = transactionLine(st);
        // The condition is checked again here because accountNow and nameNow change just below.
        // The first line of each new holding gets 0.3 of extra space.
        if (!first && (account != accountNow || name != nameNow)) line.advance = 0.3;
        first = false;
        accountNow = account;
        nameNow = name;
        if (!sink(line)) return false;

        const qint64 amount = st.int64(5), commission = st.int64(6);
        const bool sale = st.text(7) == investReasonText(InvestReason::Sell);
        // Transfers out count in the sold totals too, though they add no gain.
        soldAccount += amount;
        soldTotal += amount;
        commissionInvestment += commission;
        quantityInvestment += st.real(3);
        // Column 8 is NULL when the cost is unknown.
        const std::optional<qint64> cost = st.isNull(8) ? std::nullopt : std::optional<qint64>(st.int64(8));
        if (!sale) {
            // Shares moved to another account keep their cost there: nothing is gained or lost.
            if (!sink(followingLine({textAt(1.35, QStringLiteral("Cost of the shares moved (no gain or loss):")),
                                     amountAt(5.6, cost ? reportCents(*cost) : kUnknown)})))
                return false;
            continue;
        }
        // What the sale brought in (its amount is stored negative, its commission paid out of it) less what
        // the shares cost at the holding's average cost.
        const std::optional<qint64> gain = cost ? std::optional<qint64>(-amount - commission - *cost) : std::nullopt;
        // Example: amount -100000 (a sale of 1000.00), commission 1000 and cost 60000 give 100000
        // - 1000 - 60000 = 39000, printed as 390.00.
        if (gain) {
            gainInvestment += *gain;
            gainAccount += *gain;
            gainTotal += *gain;
        } else {
            // An unknown gain prints the holding's gain as "unknown". The account and report
            // totals simply leave it out, and the closing note counts it.
            unknownInvestment = true;
            ++unknownSales;
        }
        if (!sink(followingLine({textAt(1.35, QStringLiteral("Cost of the shares sold at average cost:")),
                                 amountAt(5.6, cost ? reportCents(*cost) : kUnknown)})) ||
            !sink(followingLine({textAt(1.35, QStringLiteral("Gain or Loss:")), amountAt(5.6, gain ? reportCents(*gain) : kUnknown)})))
            return false;
    }
    // The last holding and account are closed only when at least one sale came.
    if (!first && (!closeInvestment() || !closeAccount())) return false;
    // The report totals always print, as zeros when there were no sales.
    if (!sink(followingLine({textAt(5.6, kSubtotalRule)}, 0.3)) ||
        !sink(followingLine({textAt(3.6, QStringLiteral("Total Sold:")), amountAt(5.6, reportCents(soldTotal))})) ||
        !sink(followingLine({textAt(3.6, QStringLiteral("Total Gain/Loss:")), amountAt(5.6, reportCents(gainTotal))})))
        return false;
    // The note appears only when some sale's cost could not be found.
    if (unknownSales > 0)
        return sink(followingLine({textAt(0.2, QStringLiteral("%1 sale(s) without an earlier purchase: their cost is unknown and "
                                                              "not in the gains above.")
                                                   .arg(unknownSales))},
                                  0.3));
    return true;
}

}  // namespace tb
