// The Income Transaction Report and the Income Detail Report.
#include "core/reports/IncExpReports.h"

#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace I = col::Income;
namespace D = col::IncomeDetail;
using namespace reportsql;

namespace {

const TableDef& incomes() { return Schema::table(I::kTable); }
const TableDef& details() { return Schema::table(D::kTable); }

const QString kTotal = QStringLiteral("Total:");

QString dollarsOrEmpty(const Statement& st, int column) {
    return st.isNull(column) ? QString() : reportCents(st.int64(column));
}

// The incomes of the range counted in totals.
QString countedIncomes() {
    const TableDef& t = incomes();
    return QStringLiteral(" FROM \"%1\" WHERE %2 = ? AND %3 >= ? AND %3 <= ? AND NOT (%4)")
        .arg(t.name(), c(t, I::INUSER), c(t, I::INCKYRMNTH), isSet(t, I::INEXCLTOTL));
}

// The column an order groups by, and the columns after it that order the rows of a group.
QString groupColumn(int sort) {
    switch (sort) {
    case IncomeReport::ByDate: return I::INCKYRMNTH;
    case IncomeReport::ByBankAccount: return I::INBKACCNT;
    case IncomeReport::ByType: return I::INTYPE;
    case IncomeReport::ByPayer: return I::INPAYER;
    default: return I::INTRAN;
    }
}

QString incomeOrder(int sort) {
    const TableDef& t = incomes();
    if (sort == IncomeReport::ByTransaction) return c(t, I::INTRAN);
    if (sort == IncomeReport::ByDate) return QStringLiteral("%1, %2").arg(c(t, I::INCKYRMNTH), c(t, I::INTRAN));
    return QStringLiteral("%1, %2, %3").arg(c(t, groupColumn(sort)), c(t, I::INCKYRMNTH), c(t, I::INTRAN));
}

// The distribution lines of the range (as "d"), with what `join` adds to them.
QString detailLinesInRange(const QString& join = {}) {
    const TableDef& t = details();
    return QStringLiteral(" FROM \"%1\" d%2 WHERE d.%3 = ? AND d.%4 >= ? AND d.%4 <= ?")
        .arg(t.name(), join, c(t, D::IDUSER), c(t, D::IDCKYEARMN));
}

}  // namespace

// ---- Income Transaction Report ---------------------------------------------------------------------------

const ReportForm& IncomeReport::describe() {
    static const ReportForm form{
        .look = {.title = QStringLiteral("Income Transaction Report"),
                 .helpPage = QStringLiteral("income_transaction_report.htm"),
                 .size = {470, 420}},
        .fromYearHint = QStringLiteral("Enter From Year to Print Total Income "),
        .fromMonthHint = QStringLiteral("Select From Month to Print Total Income"),
        .toYearHint = QStringLiteral("Enter To Year to Print Total Income "),
        .toMonthHint = QStringLiteral("Select To Month to Print Total Income"),
        .months = reportMonthNames(),
        .sorts = {QStringLiteral("Income Transaction No."), QStringLiteral("Income Date"),
                  QStringLiteral("Bank Account / Check No."), QStringLiteral("Income Type"),
                  QStringLiteral("Income Payer")},
        .okHint = QStringLiteral("Print Income Report by Month"),
        .cancelHint = QStringLiteral("Close Window"),
        .helpHint = QStringLiteral("Help with Income Report by Month"),
        .nothingOf = QStringLiteral("income counted in totals"),
    };
    return form;
}

ReportHeader IncomeReport::makeHeader() const {
    ReportHeader h;
    h.title = choice().detail ? QStringLiteral("Income Transaction Detail Report") : QStringLiteral("Income Transaction Report Summary");
    h.pageNumberX = 7.2;
    h.headingsY = 1.25;
    h.ruleY = 1.33;
    h.headings = {textAt(0.23, QStringLiteral("Transaction")), textAt(1.1, QStringLiteral("Type")),
                  textAt(2.0, QStringLiteral("Check Date")),   textAt(3.0, QStringLiteral("Description")),
                  textAt(4.25, QStringLiteral("Gross Amount")), textAt(5.25, QStringLiteral("Net Amount")),
                  textAt(6.2, choice().sort == ByBankAccount ? QStringLiteral("Bank Account") : QStringLiteral("Payer"))};
    return h;
}

qint64 IncomeReport::count(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*)") + countedIncomes(), {user(), fromKey(), toKey()}).toLongLong();
}

bool IncomeReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& t = incomes();
    const bool byDate = choice().sort == ByDate;
    const QString lastColumn = choice().sort == ByBankAccount ? I::INBKACCNT : I::INPAYER;
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8")
                                  .arg(c(t, I::INCKYRMNTH), c(t, I::INTRAN), c(t, I::INTYPE), c(t, I::INCHKDATE),
                                       c(t, I::INDESC), cents(t, I::INAMOUNT), cents(t, I::INNETAMT), c(t, lastColumn)) +
                              countedIncomes() + QStringLiteral(" ORDER BY ") + incomeOrder(choice().sort));
    st.bindAll({user(), fromKey(), toKey()});

    qint64 gross = 0, net = 0, monthGross = 0, monthNet = 0;
    QString month;
    bool first = true;
    // A month's rules and subtotals under its last income.
    const auto monthTotal = [&] {
        return sink(ReportLine{{textAt(4.45, kSubtotalRule), textAt(5.34, kSubtotalRule)}}) &&
               sink(followingLine({amountAt(4.5, reportCents(monthGross)), amountAt(5.4, reportCents(monthNet))}));
    };
    while (st.step()) {
        ReportLine line{{textAt(0.2, st.text(1)), textAt(1.1, st.text(2)), textAt(2.0, dateText(st.text(3))),
                         textAt(3.0, firstChars(st.text(4), 15)), amountAt(4.5, reportCents(st.int64(5))),
                         amountAt(5.4, dollarsOrEmpty(st, 6)), textAt(6.2, st.text(7))}};
        if (byDate && !first && st.text(0) != month) {
            if (!monthTotal()) return false;
            monthGross = monthNet = 0;
            // The month's first income follows its subtotals after a little space.
            line.advance = 0.22;
            line.checked = false;
        }
        if (first || byDate) month = st.text(0);
        first = false;
        if (!sink(line)) return false;
        monthGross += st.int64(5);
        monthNet += st.int64(6);
        gross += st.int64(5);
        net += st.int64(6);
    }
    if (byDate && !first && !monthTotal()) return false;
    return sink(followingLine({textAt(4.45, kSubtotalRule), textAt(5.34, kSubtotalRule)})) &&
           sink(followingLine({textAt(3.3, kTotal), amountAt(4.5, reportCents(gross)), amountAt(5.4, reportCents(net))}));
}

bool IncomeReport::writeSummary(Database& db, const LineSink& sink) {
    const TableDef& t = incomes();
    const QString group = c(t, groupColumn(choice().sort));
    Statement st = db.prepare(QStringLiteral("SELECT %1, SUM(IFNULL(%2, 0))").arg(group, cents(t, I::INAMOUNT)) +
                              countedIncomes() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(group));
    st.bindAll({user(), fromKey(), toKey()});
    qint64 total = 0;
    const bool whole = eachGroup(st, [&](const QString& group, qint64 cents) {
        total += cents;
        return sink(ReportLine{{textAt(2.0, group + QLatin1Char(':')), amountAt(4.5, reportCents(cents))}});
    });
    if (!whole) return false;
    return sink(followingLine({textAt(4.45, kSubtotalRule)})) &&
           sink(followingLine({textAt(3.3, kTotal), amountAt(4.5, reportCents(total))}));
}

// ---- Income Detail Report ----------------------------------------------------------------------------------

const ReportForm& IncomeDetailReport::describe() {
    static const ReportForm form{
        .look = {.title = QStringLiteral("Income Detail Report"),
                 .caption = QStringLiteral("Income Detail Report Selection"),
                 .helpPage = QStringLiteral("income_detail_report.htm"),
                 .size = {470, 330}},
        .fromYearHint = QStringLiteral("Enter From Year to Print Total Income "),
        .fromMonthHint = QStringLiteral("Select From Month to Print Total Income"),
        .toYearHint = QStringLiteral("Enter To Year to Print Total Income "),
        .toMonthHint = QStringLiteral("Select To Month to Print Total Income"),
        .months = reportMonthNames(),
        .okHint = QStringLiteral("Print Income Detail Report by Month"),
        .cancelHint = QStringLiteral("Close Window"),
        .helpHint = QStringLiteral("Help with Income Detail Report by Month"),
        .yearOrderMessage = QStringLiteral("     From Year cannot be after To Year"),
        .nothingOf = QStringLiteral("income distribution lines"),
    };
    return form;
}

ReportHeader IncomeDetailReport::makeHeader() const {
    ReportHeader h;
    h.title = choice().detail ? QStringLiteral("Income Detail Report") : QStringLiteral("Income Detail Summary Report");
    h.showUser = false;
    h.headings = {textAt(0.2, QStringLiteral("Transaction")), textAt(1.1, QStringLiteral("Investment")),
                  textAt(3.5, QStringLiteral("Amount")),      textAt(4.5, QStringLiteral("Payer")),
                  textAt(5.7, QStringLiteral("Check No.")),   textAt(6.7, QStringLiteral("Check Date"))};
    return h;
}

qint64 IncomeDetailReport::count(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*)") + detailLinesInRange(), {user(), fromKey(), toKey()}).toLongLong();
}

bool IncomeDetailReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& d = details();
    const TableDef& i = incomes();
    // Each line with the income it came from (found by its transaction number), when that still exists.
    Statement st = db.prepare(
        QStringLiteral("SELECT d.%1, d.%2, d.%3, %4, i.%5, i.%6, i.%7, i.%8 IS NOT NULL")
            .arg(c(d, D::IDCKYEARMN), c(d, D::IDICTRAN), c(d, D::IDINVSTNAM), cents(d, D::IDAMOUNT),
                 c(i, I::INPAYER), c(i, I::INCHKNO), c(i, I::INCHKDATE), c(i, I::ID)) +
        detailLinesInRange(QStringLiteral(" LEFT JOIN \"%1\" i ON i.%2 = (SELECT %2 FROM \"%1\" WHERE %3 = d.%4 "
                                          "AND %5 = d.%6 LIMIT 1)")
                               .arg(i.name(), c(i, I::ID), c(i, I::INUSER), c(d, D::IDUSER), c(i, I::INTRAN),
                                    c(d, D::IDICTRAN))) +
        QStringLiteral(" ORDER BY d.%1, d.%2, d.ROWID").arg(c(d, D::IDCKYEARMN), c(d, D::IDINVSTNAM)));
    st.bindAll({user(), fromKey(), toKey()});

    qint64 total = 0, monthTotal = 0;
    QString month;
    bool first = true;
    while (st.step()) {
        ReportLine line{{textAt(0.2, st.text(1)), textAt(1.1, firstChars(st.text(2), 25)),
                         amountAt(3.5, dollarsOrEmpty(st, 3))}};
        if (st.int64(7) != 0) {
            line.texts.push_back(textAt(4.5, firstChars(st.text(4), 25)));
            line.texts.push_back(textAt(5.7, st.text(5)));
            line.texts.push_back(textAt(6.7, dateText(st.text(6))));
        }
        if (!first && st.text(0) != month) {
            if (!sink(ReportLine{{textAt(2.5, kSubtotalRule)}}) ||
                !sink(followingLine({amountAt(2.5, reportCents(monthTotal))})))
                return false;
            monthTotal = 0;
            line.advance = 0.2;
            line.checked = false;
        }
        month = st.text(0);
        first = false;
        if (!sink(line)) return false;
        monthTotal += st.int64(3);
        total += st.int64(3);
    }
    return sink(followingLine({textAt(2.5, kSubtotalRule)})) &&
           sink(followingLine({textAt(1.3, kTotal), amountAt(2.5, reportCents(total))}));
}

bool IncomeDetailReport::writeSummary(Database& db, const LineSink& sink) {
    const TableDef& d = details();
    const QString name = QStringLiteral("d.") + c(d, D::IDINVSTNAM);
    Statement st = db.prepare(QStringLiteral("SELECT %1, SUM(IFNULL(%2, 0))").arg(name, cents(d, D::IDAMOUNT)) +
                              detailLinesInRange() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(name));
    st.bindAll({user(), fromKey(), toKey()});
    qint64 total = 0;
    const bool whole = eachGroup(st, [&](const QString& name, qint64 cents) {
        total += cents;
        return sink(ReportLine{{textAt(1.1, firstChars(name, 25)), amountAt(3.5, reportCents(cents))}});
    });
    if (!whole) return false;
    return sink(followingLine({textAt(3.5, kSubtotalRule)})) &&
           sink(followingLine({textAt(1.3, kTotal), amountAt(3.5, reportCents(total))}));
}

}  // namespace tb
