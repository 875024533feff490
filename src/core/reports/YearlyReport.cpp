// Yearly Income and Expenses by Month.
#include "core/reports/IncExpReports.h"

#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace I = col::Income;
namespace E = col::Expenses;
using namespace reportsql;

namespace {

const TableDef& incomes() { return Schema::table(I::kTable); }
const TableDef& expenses() { return Schema::table(E::kTable); }

// "WHERE user AND key in range" of one of the two tables.
QString inRange(const TableDef& t, const QString& userCol, const QString& keyCol) {
    // There are three placeholders, bound by callers as user, first key and last key; both ends of
    // the range are inclusive.
    return QStringLiteral(" WHERE %1 = ? AND %2 >= ? AND %2 <= ?").arg(c(t, userCol), c(t, keyCol));
}

// A null amount prints as nothing rather than 0; for example, 123450 cents print as 1234.5.
QString amountText(const Statement& st, int column) { return st.isNull(column) ? QString() : reportGeneral(st.int64(column) / 100.0); }

// The running totals of what is not excluded from totals, in cents.
struct YearTotals {
    // gross adds income amounts, net adds income net amounts, and spent adds expense amounts.
    qint64 gross = 0, net = 0, spent = 0;
};

std::vector<ReportLine> totalLines(const YearTotals& t) {
    // Both lines follow without the bottom check, so the totals stay with the last row; the income
    // totals sit at 2.5 and 4.2, the detail's amount columns.
    return {followingLine({textAt(1.3, QStringLiteral("Income Total:")), amountAt(2.5, reportGeneral(t.gross / 100.0)),
                           amountAt(4.2, reportGeneral(t.net / 100.0))}),
            followingLine({textAt(1.3, QStringLiteral("Expense Total:")), amountAt(5.3, reportGeneral(t.spent / 100.0))})};
}

}  // namespace

const ReportForm& YearlyReport::describe() {
    // The form is built once on the first call, and its month choices run from 1 to 12.
    static const ReportForm form{
        .look = {.title = QStringLiteral("Yearly Income and Expense Report by Month."),
                 .caption = QStringLiteral("Yearly Income and Expenses by Month"),
                 .helpPage = QStringLiteral("yearly_inc_and_exp_by_month.htm"),
                 .size = {470, 300}},
        .fromCaption = QStringLiteral("Year/Month"),
        .fromYearHint = QStringLiteral("Enter Year to View Total Income and Expenses"),
        .fromMonthHint = QStringLiteral("Select Final Month to View Total Income and Expenses"),
        .toPrefix = QStringLiteral("To:"),
        .toCaption = QStringLiteral("Year/Month"),
        .firstMonth = 1,
        .lastMonth = 12,
        .months = reportMonthNames(),
        .okHint = QStringLiteral("Recalculate"),
        .nothingOf = QStringLiteral("income or expenses"),
    };
    return form;
}

ReportHeader YearlyReport::makeHeader() const {
    ReportHeader h;
    // The detail choice changes only the title; both layouts share the same headings.
    h.title = choice().detail ? QStringLiteral("Income and Expense Report") : QStringLiteral("Income and Expense Summary Report");
    h.pageNumberX = 7.2;
    // This is a taller header, with headings at 1.25 and the rule at 1.43, so the first line
    // starts lower.
    h.headingsY = 1.25;
    h.ruleY = 1.43;
    h.headings = {textAt(0.23, QStringLiteral("Transaction No.")), textAt(1.2, QStringLiteral("Inc/Exp. Date")),
                  textAt(2.4, QStringLiteral("Check No.")),        textAt(4.1, QStringLiteral("Inc/Exp. Amount")),
                  textAt(5.1, QStringLiteral("Payer/Payee")),      textAt(6.9, QStringLiteral("Transaction Source"))};
    return h;
}

qint64 YearlyReport::count(Database& db) {
    // Each call counts one table's rows for the user within the key range; the sum equals the
    // detail lines written before the two total lines.
    const auto rows = [&](const TableDef& t, const QString& userCol, const QString& keyCol) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t.name()) + inRange(t, userCol, keyCol),
                         {user(), fromKey(), toKey()})
            .toLongLong();
    };
    return rows(incomes(), I::INUSER, I::INCKYRMNTH) + rows(expenses(), E::EXUSER, E::EXYRMNTH);
}

bool YearlyReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& it = incomes();
    const TableDef& et = expenses();
    // The columns are month key, transaction, check date, amount and net amount in cents, payer,
    // type and the exclusion test, which is 0 when the row counts. Rows are ordered by month key
    // and then transaction, so the merge below sees each list in month order.
    Statement in = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM \"%9\"")
                                  .arg(c(it, I::INCKYRMNTH), c(it, I::INTRAN), c(it, I::INCHKDATE), cents(it, I::INAMOUNT),
                                       cents(it, I::INNETAMT), c(it, I::INPAYER), c(it, I::INTYPE),
                                       isSet(it, I::INEXCLTOTL), it.name()) +
                              inRange(it, I::INUSER, I::INCKYRMNTH) +
                              QStringLiteral(" ORDER BY %1, %2").arg(c(it, I::INCKYRMNTH), c(it, I::INTRAN)));
    in.bindAll({user(), fromKey(), toKey()});
    // The columns are month key, transaction, check date, check number, amount in cents, payee,
    // type and the total-flag test, ordered the same way as the incomes.
    Statement ex = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8 FROM \"%9\"")
                                  .arg(c(et, E::EXYRMNTH), c(et, E::EXTRAN), c(et, E::EXCHKDATE), c(et, E::EXCHKNO),
                                       cents(et, E::EXAMOUNT), c(et, E::EXPAYEE), c(et, E::EXTYPE),
                                       isSet(et, E::EXTOTLFLG), et.name()) +
                              inRange(et, E::EXUSER, E::EXYRMNTH) +
                              QStringLiteral(" ORDER BY %1, %2").arg(c(et, E::EXYRMNTH), c(et, E::EXTRAN)));
    ex.bindAll({user(), fromKey(), toKey()});

    YearTotals totals;
    // Each cursor is primed with its first row; a false step means that list is finished.
    bool haveIncome = in.step(), haveExpense = ex.step();
    // The two lists merged by month: a month's incomes before its expenses, each list in its own order.
    while (haveIncome || haveExpense) {
        ReportLine line;
        // Keys compare as text, and ties go to income, so a month's incomes all print before its
        // expenses, and an expense prints first only when its key is lower.
        if (haveIncome && (!haveExpense || in.text(0) <= ex.text(0))) {
            line.texts = {textAt(0.2, in.text(1)),        textAt(1.3, dateText(in.text(2))),
                          amountAt(2.5, amountText(in, 3)), amountAt(4.2, amountText(in, 4)),
                          textAt(5.2, in.text(5)),        textAt(6.7, QStringLiteral("Income - ") + in.text(6))};
            // Only rows whose flag test is 0 add to the totals, but every row is still printed.
            if (in.int64(7) == 0) {
                totals.gross += in.int64(3);
                totals.net += in.int64(4);
            }
            haveIncome = in.step();
        } else {
            // Expense lines print the check number at 2.6 where income lines have their gross
            // amount.
            line.texts = {textAt(0.4, ex.text(1)),          textAt(1.3, dateText(ex.text(2))),
                          textAt(2.6, ex.text(3)),          amountAt(4.2, amountText(ex, 4)),
                          textAt(5.2, ex.text(5)),          textAt(6.7, QStringLiteral("Expense - ") + ex.text(6))};
            if (ex.int64(7) == 0) totals.spent += ex.int64(4);
            haveExpense = ex.step();
        }
        // A refusing sink stops the report at once, without the totals.
        if (!sink(line)) return false;
    }
    for (const ReportLine& line : totalLines(totals))
        if (!sink(line)) return false;
    return true;
}

bool YearlyReport::writeSummary(Database& db, const LineSink& sink) {
    const TableDef& it = incomes();
    const TableDef& et = expenses();
    // Each month's totals of what is not excluded; a month whose rows are all excluded still has its line.
    const auto counted = [](const TableDef& t, const QString& amount, const QString& flag) {
        // Null amounts count as 0 and excluded rows add 0, so SUM is never null for a month that
        // has rows.
        return QStringLiteral("SUM(CASE WHEN %1 THEN 0 ELSE IFNULL(%2, 0) END)").arg(isSet(t, flag), cents(t, amount));
    };
    // The query gives one row per month of the range that has incomes: the month key, then gross
    // and net in cents.
    Statement in = db.prepare(QStringLiteral("SELECT %1, %2, %3 FROM \"%4\"")
                                  .arg(c(it, I::INCKYRMNTH), counted(it, I::INAMOUNT, I::INEXCLTOTL),
                                       counted(it, I::INNETAMT, I::INEXCLTOTL), it.name()) +
                              inRange(it, I::INUSER, I::INCKYRMNTH) +
                              QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(c(it, I::INCKYRMNTH)));
    in.bindAll({user(), fromKey(), toKey()});
    // The query gives one row per month that has expenses: the month key and the counted amount in
    // cents.
    Statement ex = db.prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\"")
                                  .arg(c(et, E::EXYRMNTH), counted(et, E::EXAMOUNT, E::EXTOTLFLG), et.name()) +
                              inRange(et, E::EXUSER, E::EXYRMNTH) +
                              QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(c(et, E::EXYRMNTH)));
    ex.bindAll({user(), fromKey(), toKey()});

    YearTotals totals;
    bool haveIncome = in.step(), haveExpense = ex.step();
    // Month by month: the month's income line, then its expense line.
    while (haveIncome || haveExpense) {
        ReportLine line;
        // This is the same merge as the detail, with income first for equal months. For example,
        // incomes in months M1 and M2 and expenses in M2 and M3 print as income M1, income M2,
        // expense M2, expense M3.
        if (haveIncome && (!haveExpense || in.text(0) <= ex.text(0))) {
            line.texts = {textAt(1.3, in.text(0)), amountAt(2.5, reportGeneral(in.int64(1) / 100.0)),
                          amountAt(4.2, reportGeneral(in.int64(2) / 100.0)), textAt(6.7, QStringLiteral("Income"))};
            // There is no flag test here, because the query already left excluded amounts out.
            totals.gross += in.int64(1);
            totals.net += in.int64(2);
            haveIncome = in.step();
        } else {
            line.texts = {textAt(1.3, ex.text(0)), amountAt(4.3, reportGeneral(ex.int64(1) / 100.0)),
                          textAt(6.7, QStringLiteral("Expenses"))};
            totals.spent += ex.int64(1);
            haveExpense = ex.step();
        }
        if (!sink(line)) return false;
    }
    // The grand totals equal the sum of the month lines above them.
    for (const ReportLine& line : totalLines(totals))
        if (!sink(line)) return false;
    return true;
}

}  // namespace tb
