// The investment account history report: the history rows of one account up to the end of a range, or of
// every account within it, live and archived together, with each account's value at the end of the range.
#include "core/reports/InvestReports.h"

#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDate>

#include <map>

namespace tb {

namespace H = col::InvestHistory;
namespace V = col::InvestAccounts;
using namespace reportsql;

namespace {

const ReportForm& formOf(bool oneAccount) {
    const auto make = [](bool one) {
        ReportForm f = investRangeForm({.title = QStringLiteral("Investment Account Progress Report"),
                                        .caption = QStringLiteral("Investment Account Progress Report Selection"),
                                        .helpPage = QStringLiteral("investment_history_report.htm"),
                                        .size = {470, one ? 290 : 220}},
                                       false, QStringLiteral("Print Investment Account Progress"),
                                       QStringLiteral("Help with Investment Account Progress"),
                                       one ? QStringLiteral("history of the account up to the end") : QStringLiteral("investment history"));
        if (one) {
            f.listCaption = QStringLiteral("Select Account to Print:");
            f.listHint = QStringLiteral("Select Investment to View Progress");
            f.listMissing = QStringLiteral("Select the Investment Account to Print.");
        }
        return f;
    };
    static const ReportForm one = make(true), all = make(false);
    return oneAccount ? one : all;
}

// The live history and the archive: the same columns under the same names.
const TableDef& live() { return Schema::table(H::kTable); }
const TableDef& archived() { return Schema::table(col::InvestHistArch::kTable); }

}  // namespace

const ReportForm& InvestAccountHistoryReport::describe(Mode mode) { return formOf(mode == Mode::OneAccount); }

QStringList InvestAccountHistoryReport::listEntries(Database& db) {
    const TableDef& v = Schema::table(V::kTable);
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %5, %1")
                                  .arg(c(v, V::VAACCOUNT), tableSql(v), c(v, V::VAUSER), c(v, V::VABOOKID), c(v, V::VACOMPANY)));
    st.bindAll({user()});
    QStringList accounts;
    while (st.step())
        if (!accounts.contains(st.text(0))) accounts << st.text(0);
    return accounts;
}

ReportHeader InvestAccountHistoryReport::makeHeader() const {
    ReportHeader h;
    h.title = QStringLiteral("Investment Account History Report");
    h.subtitle = m_mode == Mode::OneAccount ? QStringLiteral("Account: ") + choice().entry.trimmed() : rangeText();
    h.headings = {textAt(0.2, QStringLiteral("Investment Name")), textAt(2.1, QStringLiteral("Type")),
                  textAt(3.0, QStringLiteral("Date")),            textAt(4.0, QStringLiteral("Quantity")),
                  textAt(4.8, QStringLiteral("Price")),           textAt(5.8, QStringLiteral("Amount")),
                  textAt(6.8, QStringLiteral("Transaction Type"))};
    return h;
}

QString InvestAccountHistoryReport::rangeFilter(QVariantList& params) const {
    const TableDef& t = live();
    if (m_mode == Mode::OneAccount) {
        params << choice().entry.trimmed() << toDayKey();
        return QStringLiteral(" AND %1 = ? AND %2 <= ?").arg(c(t, H::VHACCOUNT), c(t, H::VHYRMNTHDY));
    }
    params << fromDayKey() << toDayKey();
    return QStringLiteral(" AND %1 >= ? AND %1 <= ?").arg(c(t, H::VHYRMNTHDY));
}

qint64 InvestAccountHistoryReport::count(Database& db) {
    QVariantList params{user()};
    const QString filter = rangeFilter(params);
    qint64 rows = 0;
    for (const TableDef* t : {&live(), &archived()})
        rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableSql(*t), c(*t, H::VHUSER)) + filter, params)
                    .toLongLong();
    return rows;
}

bool InvestAccountHistoryReport::writeDetail(Database& db, const LineSink& sink) {
    QVariantList params{user()};
    const QString filter = rangeFilter(params);
    const TableDef& t = live();
    const auto select = [&](const TableDef& from) {
        return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9").arg(c(t, H::VHACCOUNT), c(t, H::VHNAME), c(t, H::VHTYPE),
                                                                            c(t, H::VHYRMNTHDY), c(t, H::VHPQTY), c(t, H::VHPRICE),
                                                                            cents(t, H::VHAMOUNT), c(t, H::VHTRANTYPE), c(t, H::VHTRAN)) +
               QStringLiteral(" FROM %1 WHERE %2 = ?").arg(tableSql(from), c(t, H::VHUSER)) + filter;
    };
    // What each account was worth at the end of the range: every holding (account and name) at its latest
    // row on or before that day, live or archived, each once; the sum rounded to the cent once.
    std::map<QString, qint64> values;
    {
        QVariantList valueParams{user(), toDayKey(), user(), toDayKey()};
        QString oneAccount;
        if (m_mode == Mode::OneAccount) {
            oneAccount = QStringLiteral(" AND %1 = ?").arg(c(t, H::VHACCOUNT));
            valueParams = {user(), toDayKey(), choice().entry.trimmed(), user(), toDayKey(), choice().entry.trimmed()};
        }
        const auto rows = [&](const TableDef& from) {
            return QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ? AND %3 <= ?")
                       .arg(c(t, H::VHACCOUNT), c(t, H::VHNAME), c(t, H::VHYRMNTHDY), c(t, H::VHTRAN), c(t, H::VHAMOUNT),
                            tableSql(from), c(t, H::VHUSER)) +
                   oneAccount;
        };
        Statement st = db.prepare(
            QStringLiteral("SELECT %1, CAST(ROUND(SUM(%5) * 100) AS INTEGER) FROM (SELECT %1, %5, ROW_NUMBER() OVER (PARTITION BY %1, %2 "
                           "ORDER BY %3 DESC, %4 DESC) AS latest FROM (")
                .arg(c(t, H::VHACCOUNT), c(t, H::VHNAME), c(t, H::VHYRMNTHDY), c(t, H::VHTRAN), c(t, H::VHAMOUNT)) +
            rows(live()) + QStringLiteral(" UNION ALL ") + rows(archived()) +
            QStringLiteral(")) WHERE latest = 1 GROUP BY %1").arg(c(t, H::VHACCOUNT)));
        st.bindAll(valueParams);
        while (st.step()) values[st.text(0)] = st.int64(1);
    }
    const QString endDay = [this] {
        const QDate firstOfLast(toKey().left(4).toInt(), toKey().mid(4, 2).toInt(), 1);
        return shortDate(firstOfLast.addMonths(1).addDays(-1));
    }();

    Statement st = db.prepare(select(live()) + QStringLiteral(" UNION ALL ") + select(archived()) +
                              QStringLiteral(" ORDER BY 1, 2, 4, 9"));
    QVariantList both = params;
    both += params;
    st.bindAll(both);
    qint64 total = 0;
    QString accountNow;
    bool first = true;
    const auto closeAccount = [&] {
        const qint64 value = values.count(accountNow) ? values.at(accountNow) : 0;
        total += value;
        return sink(followingLine({textAt(5.8, kSubtotalRule)})) &&
               sink(followingLine({textAt(3.0, QStringLiteral("Value on %1:").arg(endDay)), amountAt(5.8, reportCents(value))}));
    };
    while (st.step()) {
        ReportLine line{{textAt(0.2, firstChars(st.text(1), 25)), textAt(2.1, st.text(2)), textAt(3.0, reportDayKey(st.text(3))),
                         amountAt(4.0, st.isNull(4) ? QString() : quantityText(st.real(4))),
                         amountAt(4.8, st.isNull(5) ? QString() : reportDollars(st.real(5))),
                         amountAt(5.8, st.isNull(6) ? QString() : reportCents(st.int64(6))), textAt(6.8, st.text(7))}};
        if (!first && st.text(0) != accountNow) {
            if (!closeAccount()) return false;
            line.advance = 0.3;
        }
        if (first || st.text(0) != accountNow) {
            // Each account opens with its number.
            if (!sink(ReportLine{{textAt(0.2, QStringLiteral("Account: ") + st.text(0))}, first ? 0.15 : 0.3})) return false;
            line.advance = 0.15;
        }
        first = false;
        accountNow = st.text(0);
        if (!sink(line)) return false;
    }
    if (!first && !closeAccount()) return false;
    return sink(followingLine({textAt(5.8, kSubtotalRule)}, 0.3)) &&
           sink(followingLine({textAt(3.0, QStringLiteral("Total Value on %1:").arg(endDay)), amountAt(5.8, reportCents(total))}));
}

}  // namespace tb
