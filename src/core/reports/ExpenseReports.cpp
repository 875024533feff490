// The Expense Transaction Report and the Income Comparison WorkSheet.
#include "core/reports/IncExpReports.h"

#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <array>

namespace tb {

namespace E = col::Expenses;
namespace D = col::IncomeDetail;
using namespace reportsql;

namespace {

// The expense report reads expenses; the worksheet reads income detail lines.
const TableDef& expenses() { return Schema::table(E::kTable); }
const TableDef& details() { return Schema::table(D::kTable); }

const QString kTotal = QStringLiteral("Total:");

// Each order of the expense report: the column it groups by and where a Summary prints the group.
struct ExpenseOrder {
    QString group;
    // The x position where a Summary line prints the group's value.
    double summaryX;
};

ExpenseOrder expenseOrder(int sort) {
    switch (sort) {
    case ExpenseReport::ByDate: return {E::EXYRMNTH, 2.0};
    case ExpenseReport::ByBankAccount: return {E::EXBKACCNT, 6.5};
    case ExpenseReport::ByType: return {E::EXTYPE, 1.1};
    case ExpenseReport::ByPayee: return {E::EXPAYEE, 5.2};
    case ExpenseReport::ByCard: return {E::EXCRDCDNO, 6.5};
    // ByTransaction and any sort number not listed group by transaction number.
    default: return {E::EXTRAN, 0.25};
    }
}

QString expensesInRange() {
    const TableDef& t = expenses();
    // The bound values are user, then the from and to month keys, in that order. Both bounds are
    // inclusive.
    return QStringLiteral(" FROM \"%1\" WHERE %2 = ? AND %3 >= ? AND %3 <= ?").arg(t.name(), c(t, E::EXUSER), c(t, E::EXYRMNTH));
}

QString groupOf(int sort) { return c(expenses(), expenseOrder(sort).group); }

}  // namespace

// ---- Expense Transaction Report ---------------------------------------------------------------------------

const ReportForm& ExpenseReport::describe() {
    // Built once, on the first call, and shared by every report of this kind.
    static const ReportForm form{
        .look = {.title = QStringLiteral("Expense Transaction Report"),
                 .helpPage = QStringLiteral("expense_transaction_report.htm"),
                 .size = {470, 440}},
        .fromYearHint = QStringLiteral("Enter From Year to Print Total Income "),
        .fromMonthHint = QStringLiteral("Select From Month to Print Total Income"),
        .toYearHint = QStringLiteral("Enter To Year to Print Total Income "),
        .toMonthHint = QStringLiteral("Select To Month to Print Total Income"),
        .months = reportMonthNames(),
        .sorts = {QStringLiteral("Transaction No."), QStringLiteral("Check Date"), QStringLiteral("Bank Account"),
                  QStringLiteral("Transaction Type"), QStringLiteral("Payee"), QStringLiteral("Credit Card")},
        .okHint = QStringLiteral("Print Expense Report by Sort Selection"),
        .cancelHint = QStringLiteral("Close Window"),
        .helpHint = QStringLiteral("Help with Expense Report by Sort Selection"),
        .nothingOf = QStringLiteral("expenses counted in totals"),
    };
    return form;
}

ReportHeader ExpenseReport::makeHeader() const {
    ReportHeader h;
    h.title = choice().detail ? QStringLiteral("Expense Transaction Report") : QStringLiteral("Expense Transaction Summary Report");
    // The detail runs a little further down the page than the other reports.
    if (choice().detail) h.bottomMargin = 1.2;
    h.headings = {textAt(0.2, QStringLiteral("Transaction")), textAt(1.0, QStringLiteral("Type")),
                  textAt(1.8, QStringLiteral("Check Date")),  textAt(2.6, QStringLiteral("Description")),
                  textAt(4.28, QStringLiteral("Gross Amount")), textAt(5.2, QStringLiteral("Payee")),
                  textAt(6.5, choice().sort == ByCard ? QStringLiteral("Credit Card") : QStringLiteral("Bank Name"))};
    return h;
}

qint64 ExpenseReport::count(Database& db) {
    const TableDef& t = expenses();
    // The detail prints only what counts in totals; the summary also a group made only of excluded expenses.
    const QString sql = QStringLiteral("SELECT COUNT(*)") + expensesInRange() +
                        (choice().detail ? QStringLiteral(" AND NOT (%1)").arg(isSet(t, E::EXTOTLFLG)) : QString());
    return db.scalar(sql, {user(), fromKey(), toKey()}).toLongLong();
}

bool ExpenseReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& t = expenses();
    const int sort = choice().sort;
    const bool grouped = sort != ByTransaction;
    const QString group = groupOf(sort);
    // Grouped orders sort by group, then month, then transaction, so each group's lines arrive
    // together and one change check is enough.
    const QString order = grouped ? QStringLiteral("%1, %2, %3").arg(group, c(t, E::EXYRMNTH), c(t, E::EXTRAN)) : c(t, E::EXTRAN);
    const QString lastColumn = sort == ByCard ? E::EXCRDCDNO : E::EXBKBANK;
    // Column 0 is the group value. It is used only to spot where one group ends and is never
    // printed.
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8")
                                  .arg(group, c(t, E::EXTRAN), c(t, E::EXTYPE), c(t, E::EXCHKDATE), c(t, E::EXDESC),
                                       cents(t, E::EXAMOUNT), c(t, E::EXPAYEE), c(t, lastColumn)) +
                              expensesInRange() + QStringLiteral(" AND NOT (%1) ORDER BY ").arg(isSet(t, E::EXTOTLFLG)) + order);
    st.bindAll({user(), fromKey(), toKey()});

    // All totals are in cents.
    qint64 total = 0, groupTotal = 0;
    QString current;
    bool first = true;
    const auto subtotal = [&] {
        return sink(ReportLine{{textAt(4.45, kSubtotalRule)}}) && sink(followingLine({amountAt(4.5, reportCents(groupTotal))}));
    };
    while (st.step()) {
        ReportLine line{{textAt(0.1, st.text(1)), textAt(1.0, st.text(2)), textAt(1.8, dateText(st.text(3))),
                         textAt(2.6, firstChars(st.text(4), 26)),
                         amountAt(4.5, st.isNull(5) ? QString() : reportCents(st.int64(5))),
                         textAt(5.2, firstChars(st.text(6), 15)),
                         textAt(6.5, sort == ByCard ? st.text(7) : firstChars(st.text(7), 20))}};
        // At a group change the finished group gets its subtotal and a reset. The first line of
        // the new group gets 0.22 of extra space.
        if (grouped && !first && st.text(0) != current) {
            if (!subtotal()) return false;
            groupTotal = 0;
            line.advance = 0.22;
            line.checked = false;
        }
        current = st.text(0);
        first = false;
        if (!sink(line)) return false;
        groupTotal += st.int64(5);
        total += st.int64(5);
    }
    // The last group's subtotal is printed after the loop, and only when there was a line at all.
    if (grouped && !first &&
        !(sink(followingLine({textAt(4.45, kSubtotalRule)})) && sink(followingLine({amountAt(4.5, reportCents(groupTotal))}))))
        return false;
    // The grand total always prints, as 0.00 when nothing matched.
    return sink(followingLine({textAt(4.45, kSubtotalRule)})) &&
           sink(followingLine({textAt(3.3, kTotal), amountAt(4.5, reportCents(total))}));
}

bool ExpenseReport::writeSummary(Database& db, const LineSink& sink) {
    const TableDef& t = expenses();
    const ExpenseOrder order = expenseOrder(choice().sort);
    const QString group = groupOf(choice().sort);
    // Flagged expenses add 0 instead of being filtered out, so a group made only of them still
    // prints a line. Example: 50.00 plus a flagged 20.00 prints 50.00. NULL amounts count as 0.
    Statement st = db.prepare(QStringLiteral("SELECT %1, SUM(CASE WHEN %2 THEN 0 ELSE IFNULL(%3, 0) END)")
                                  .arg(group, isSet(t, E::EXTOTLFLG), cents(t, E::EXAMOUNT)) +
                              expensesInRange() + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(group));
    st.bindAll({user(), fromKey(), toKey()});
    qint64 total = 0;
    const bool whole = eachGroup(st, [&](const QString& group, qint64 cents) {
        total += cents;
        return sink(ReportLine{{textAt(order.summaryX, group), amountAt(4.5, reportCents(cents))}});
    });
    // A false result from eachGroup ends the report before the total.
    if (!whole) return false;
    return sink(followingLine({textAt(4.45, kSubtotalRule)})) &&
           sink(followingLine({textAt(3.3, kTotal), amountAt(4.5, reportCents(total))}));
}

// ---- Income Comparison WorkSheet ----------------------------------------------------------------------------

namespace {

// The worksheet's month list, as the window has always spelt it.
const QStringList& worksheetMonths() {
    // A copy of the shared month names in which only entry 6, the seventh, is replaced.
    static const QStringList names = [] {
        QStringList n = reportMonthNames();
        n[6] = QStringLiteral("july");
        return n;
    }();
    return names;
}

// One x position for each of the four month columns, used by the headings and the amounts alike.
constexpr std::array<double, 4> kColumnX{2.6, 3.7, 4.8, 5.9};

}  // namespace

const ReportForm& IncomeWorksheet::describe() {
    static const ReportForm form{
        .look = {.title = QStringLiteral("Income Comparison WorkSheet"),
                 .caption = QStringLiteral("Income WorkSheet Selection"),
                 .helpPage = QStringLiteral("income_comparison_report.htm"),
                 .size = {420, 220}},
        .fromYearHint = QStringLiteral("Enter From Year to Print Total Income "),
        .fromMonthHint = QStringLiteral("Select From Month to Print Total Income"),
        .range = false,
        .months = worksheetMonths(),
        .detailSummary = false,
        .okHint = QStringLiteral("Print Income Report by Month"),
        .cancelHint = QStringLiteral("Close Window"),
        .helpHint = QStringLiteral("Help with Income Report by Month"),
        .nothingOf = QStringLiteral("income distribution lines in the four months"),
    };
    return form;
}

QStringList IncomeWorksheet::columnNames(int month) {
    QStringList names;
    // month is 1-based and the names wrap around the year. Example: month 11 takes entries 10, 11,
    // 0 and 1.
    for (int i = 0; i < 4; ++i) names << worksheetMonths().value((month - 1 + i) % 12);
    return names;
}

QString IncomeWorksheet::lastKey(int fromYear, int fromMonth, int, int) const {
    // The fourth month runs into the next year when the first is October or later.
    const int last = fromMonth + 3;
    // Example: year Y with month 10 gives last = 13, so the key is year Y+1, month 1. The unnamed
    // parameters are ignored; the range is always four months.
    return monthKey(last > 12 ? fromYear + 1 : fromYear, last > 12 ? last - 12 : last);
}

ReportHeader IncomeWorksheet::makeHeader() const {
    ReportHeader h;
    h.title = QStringLiteral("Income Detail WorkSheet");
    h.showUser = false;
    h.headings = {textAt(0.2, QStringLiteral("Investment Name"))};
    const QStringList names = columnNames(choice().fromMonth);
    for (int i = 0; i < 4; ++i) h.headings.push_back(textAt(kColumnX[size_t(i)], names[i]));
    return h;
}

qint64 IncomeWorksheet::count(Database& db) {
    const TableDef& t = details();
    // Counts detail lines, not names, over the same four-month key range that writeDetail reads.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE %2 = ? AND %3 >= ? AND %3 <= ?")
                         .arg(t.name(), c(t, D::IDUSER), c(t, D::IDCKYEARMN)),
                     {user(), fromKey(), toKey()})
        .toLongLong();
}

bool IncomeWorksheet::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& t = details();
    const QString name = c(t, D::IDINVSTNAM);
    // Sums cents per investment name and per month key, ordered so that each name's months arrive
    // together.
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, SUM(IFNULL(%3, 0)) FROM \"%4\" WHERE %5 = ? AND %2 >= ? "
                                             "AND %2 <= ? GROUP BY %1, %2 ORDER BY %1, %2")
                                  .arg(name, c(t, D::IDCKYEARMN), cents(t, D::IDAMOUNT), t.name(), c(t, D::IDUSER)));
    st.bindAll({user(), fromKey(), toKey()});

    // A line's column is how many months after the first its month is.
    const int firstYear = fromKey().left(4).toInt(), firstMonth = fromKey().mid(4, 2).toInt();
    const auto columnOf = [&](const QString& key) {
        // Keys start with a four-digit year followed by a two-digit month. Example: the first
        // month 11 of year Y and a key for month 2 of year Y+1 give 1*12 + 2 - 11 = 3, the last
        // column.
        return (key.left(4).toInt() - firstYear) * 12 + key.mid(4, 2).toInt() - firstMonth;
    };
    // row holds the current name's four sums; total holds the sums of all names.
    std::array<qint64, 4> row{}, total{};
    QString current;
    bool first = true;
    const auto rowLine = [&](const QString& label, double x, const std::array<qint64, 4>& sums, bool checked) {
        // Each line is the label followed by the four column amounts, zeros included.
        ReportLine line{{textAt(x, label)}, 0.15, checked};
        for (size_t i = 0; i < 4; ++i) line.texts.push_back(amountAt(kColumnX[i], reportCents(sums[i])));
        return line;
    };
    while (st.step()) {
        // A new name prints the previous name's row before the reset.
        if (!first && st.text(0) != current) {
            if (!sink(rowLine(firstChars(current, 25), 0.6, row, true))) return false;
            row = {};
        }
        current = st.text(0);
        first = false;
        const int column = columnOf(st.text(1));
        // Months outside the four columns are skipped, though they still start a row for their
        // name.
        if (column < 0 || column > 3) continue;
        row[size_t(column)] += st.int64(2);
        total[size_t(column)] += st.int64(2);
    }
    // The last name's row is printed only when some line came.
    if (!first && !sink(rowLine(firstChars(current, 25), 0.6, row, true))) return false;
    ReportLine rules = followingLine({});
    for (double x : kColumnX) rules.texts.push_back(textAt(x, QStringLiteral("-----------")));
    // The totals line has no label and is never empty: four amounts, 0.00 when nothing matched.
    return sink(rules) && sink(rowLine(QString(), 0.6, total, false));
}

}  // namespace tb
