/*
 * Breaks one user's income or expense rows over a range of months into groups by type, payer or
 * payee, or bank account. `compute` first validates the choice with `check` and gets the
 * connection. It then runs one grouped SUM query, counts the listed rows, builds the group grid
 * with each group's percent share, and hands `PagedRows` a closure that fetches rows a page at a
 * time with LIMIT/OFFSET. The column names of each side live in two static `BreakdownColumns`
 * tables, and `cols()` picks one by `m_side`. `caption`, `totalText` and `chart` read the sums
 * kept by the last `compute` that got past its query.
 */
#include "core/inquiries/IncExpBreakdown.h"

#include "core/reports/MonthReport.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <algorithm>
#include <numeric>

namespace tb {

namespace I = col::Income;
namespace E = col::Expenses;
using namespace reportsql;
using G = GridColumn;

// The columns of one side, and how its rows are shown.
struct BreakdownColumns {
    // Column names of one side's table; `net` is left empty for expenses, and `compute` reads it
    // only for incomes.
    QString table, user, key, gross, net, excluded, type, person, account;
    QString typeHeading, personHeading;
    std::vector<GridColumn> grid;
};

namespace {

// Declared ahead so that `cols()` can choose between them; they are defined further down.
const BreakdownColumns& incomeColumns();
const BreakdownColumns& expenseColumns();

}  // namespace

const BreakdownColumns& IncExpBreakdown::cols() const {
    return m_side == InquirySide::Income ? incomeColumns() : expenseColumns();
}

namespace {

const BreakdownColumns& incomeColumns() {
    // Built once on first call. The order of `grid` is also the SELECT order of the paged query,
    // because each page row takes `st.value(i)` in the same order.
    static const BreakdownColumns c{
        .table = I::kTable, .user = I::INUSER, .key = I::INCKYRMNTH, .gross = I::INAMOUNT, .net = I::INNETAMT,
        .excluded = I::INEXCLTOTL, .type = I::INTYPE, .person = I::INPAYER, .account = I::INBKACCNT,
        .typeHeading = QStringLiteral("Type"), .personHeading = QStringLiteral("Payer"),
        .grid = {
            {QStringLiteral("Transaction"), I::INTRAN},
            {QStringLiteral("Type"), I::INTYPE},
            {.header = QStringLiteral("Description"), .column = I::INDESC, .chars = 20},
            {QStringLiteral("Taxable"), I::INTAXABLE, G::Bool},
            {QStringLiteral("Exclude"), I::INEXCLTOTL, G::Bool},
            {QStringLiteral("Amount"), I::INAMOUNT, G::Money},
            {QStringLiteral("Net"), I::INNETAMT, G::Money},
            {QStringLiteral("Book ID"), I::INBANKBOOK},
            {.header = QStringLiteral("Bank Name"), .column = I::INBANK, .chars = 20},
            {QStringLiteral("Account #"), I::INBKACCNT},
            {QStringLiteral("Book ID"), I::INPAYRBOOK},
            {.header = QStringLiteral("Payer"), .column = I::INPAYER, .chars = 20},
            {QStringLiteral("Date"), I::INDPDATE, G::Date},
            {QStringLiteral("Check No."), I::INCHKNO},
            {QStringLiteral("Check Date"), I::INCHKDATE, G::Date},
            {QStringLiteral("Date Created"), I::DateCreated, G::DateTime},
            {QStringLiteral("Last Updated"), I::LastUpdated, G::DateTime},
        }};
    return c;
}

const BreakdownColumns& expenseColumns() {
    // Expenses have no net column, so `compute` selects a literal 0 in its place.
    static const BreakdownColumns c{
        .table = E::kTable, .user = E::EXUSER, .key = E::EXYRMNTH, .gross = E::EXAMOUNT, .net = {},
        .excluded = E::EXTOTLFLG, .type = E::EXTYPE, .person = E::EXPAYEE, .account = E::EXBKACCNT,
        .typeHeading = QStringLiteral("Type"), .personHeading = QStringLiteral("Payee"),
        .grid = {
            {QStringLiteral("Transaction"), E::EXTRAN},
            {QStringLiteral("Type"), E::EXTYPE},
            {.header = QStringLiteral("Description"), .column = E::EXDESC, .chars = 20},
            {QStringLiteral("Book ID"), E::EXBOOKID},
            {.header = QStringLiteral("Payee"), .column = E::EXPAYEE, .chars = 20},
            {QStringLiteral("Amount"), E::EXAMOUNT, G::Money},
            {QStringLiteral("Book ID"), E::EXBKBOOKID},
            {.header = QStringLiteral("Bank Name"), .column = E::EXBKBANK, .chars = 20},
            {QStringLiteral("Account #"), E::EXBKACCNT},
            {QStringLiteral("Check Number"), E::EXCHKNO},
            {QStringLiteral("Check Date"), E::EXCHKDATE, G::Date},
            {QStringLiteral("Reconciled"), E::EXCHKRECN, G::Bool},
            {QStringLiteral("Voided"), E::EXCHKVOID, G::Bool},
            {QStringLiteral("Book ID"), E::EXCRBOOKID},
            {.header = QStringLiteral("Credit Company"), .column = E::EXCRDCOMP, .chars = 20},
            {QStringLiteral("Credit Card Name"), E::EXCRDNAME},
            {QStringLiteral("Credit Card #"), E::EXCRDCDNO},
            {QStringLiteral("Exclude"), E::EXTOTLFLG, G::Bool},
            {QStringLiteral("Date Created"), E::DateCreated, G::DateTime},
            {QStringLiteral("Last Update"), E::LastUpdate, G::DateTime},
        }};
    return c;
}

}  // namespace

// The grouping travels as its int value (0 Type, 1 Person, 2 Account).
WindowSubject BreakdownChoice::subject(InquirySide side) const {
    return {kBreakdownSubject,
            side == InquirySide::Income ? QStringLiteral("income") : QStringLiteral("expense"),
            {{QStringLiteral("fromYear"), fromYear},
             {QStringLiteral("fromMonth"), fromMonth},
             {QStringLiteral("toYear"), toYear},
             {QStringLiteral("toMonth"), toMonth},
             {QStringLiteral("grouping"), int(grouping)}}};
}

BreakdownChoice BreakdownChoice::fromSubject(const WindowSubject& s) {
    BreakdownChoice c;
    c.fromYear = s.value(QStringLiteral("fromYear")).toString();
    c.fromMonth = s.value(QStringLiteral("fromMonth")).toInt();
    c.toYear = s.value(QStringLiteral("toYear")).toString();
    c.toMonth = s.value(QStringLiteral("toMonth")).toInt();
    // An out-of-range grouping is pulled into 0..2, so 5 reads as Account and -1 as Type. The
    // months are not clamped here; `check` refuses them later.
    c.grouping = Grouping(std::clamp(s.value(QStringLiteral("grouping")).toInt(), 0, 2));
    return c;
}

const BreakdownForm& IncExpBreakdown::form(InquirySide side) {
    static const BreakdownForm income{
        .look = {.title = QStringLiteral("Income Inquiry by Month."), .caption = QStringLiteral("Income Inquiry Selection"),
                 .helpPage = QStringLiteral("income_inquiry.htm"), .size = {430, 260}},
        .fromMonthHint = QStringLiteral("Select Final Month to View Total Income and Expenses"),
        .toMonthHint = QStringLiteral("Select Final Month to View Total Income and Expenses"),
        .groupings = {QStringLiteral("Income Type"), QStringLiteral("Income Payer"), QStringLiteral("Bank Account")},
        .groupingHints = {{}, {}, {}},
        .okHint = QStringLiteral("Display Income Inquiry by Month"),
        .helpHint = QStringLiteral("Help with Income Inquiry by Month"),
        .resultTitle = QStringLiteral("Income Monthy Inquiry"),
        .chartTitle = QStringLiteral("Income"),
    };
    static const BreakdownForm expense{
        .look = {.title = QStringLiteral("Expense Inquiry by Month."), .caption = QStringLiteral("Expense Inquiry Selection"),
                 .helpPage = QStringLiteral("expense_inquiry.htm"), .size = {430, 260}},
        .fromMonthHint = QStringLiteral("Select Start Month to View Total Income or Expenses"),
        .toMonthHint = QStringLiteral("Select Final Month to View Total Income or Expenses"),
        .groupings = {QStringLiteral("Expense Type"), QStringLiteral("Expense Payee"), QStringLiteral("Bank Account")},
        .groupingHints = {QStringLiteral("Sort by Type"), QStringLiteral("Sort by Payee"), {}},
        .okHint = QStringLiteral("Display Expense Inquiry by Month"),
        .helpHint = QStringLiteral("Help with Expense Inquiry by Month"),
        .resultTitle = QStringLiteral("Expense Monthy Inquiry"),
        .chartTitle = QStringLiteral("Expenses"),
    };
    // Both forms are static and are built together on the first call.
    return side == InquirySide::Income ? income : expense;
}

IncExpBreakdown::IncExpBreakdown(AppState& state, InquirySide side) : m_state(state), m_side(side), m_db(state) {}

// Checks in a fixed order: the from-year, then the to-year, then the months. A bad month or a
// reversed range is reported against FromYear.
Outcome IncExpBreakdown::check(const BreakdownChoice& choice) {
    const std::optional<int> from = fourDigitYear(choice.fromYear);
    if (!from) return Outcome::refused(kReportYear, QStringLiteral("FromYear"));
    const std::optional<int> to = fourDigitYear(choice.toYear);
    if (!to) return Outcome::refused(kReportYear, QStringLiteral("ToYear"));
    const auto month = [](int m) { return m >= 1 && m <= 12; };
    // The month keys are compared, so 2025/2 to 2024/3 is refused, while 2024/3 to 2024/3 (a
    // single month) passes.
    if (!month(choice.fromMonth) || !month(choice.toMonth) ||
        MonthReport::monthKey(*from, choice.fromMonth) > MonthReport::monthKey(*to, choice.toMonth))
        return Outcome::refused(kReportMonthOrder, QStringLiteral("FromYear"));
    return Outcome::done();
}

QString IncExpBreakdown::groupColumn() const {
    // Type, and any value not named here, falls through to the type column.
    switch (m_choice.grouping) {
    case BreakdownChoice::Grouping::Person: return cols().person;
    case BreakdownChoice::Grouping::Account: return cols().account;
    case BreakdownChoice::Grouping::Type: break;
    }
    return cols().type;
}

std::vector<qint64> IncExpBreakdown::shares(const std::vector<qint64>& cents) { return inquiryShares(cents); }

Outcome IncExpBreakdown::compute(const BreakdownChoice& choice) {
    // An invalid choice returns before anything is touched, so the previous results stay as they
    // were.
    if (const Outcome o = check(choice); !o.ok) return o;
    Database* db = m_db.get();
    // With no connection the outcome is not ok and carries no message and no channel.
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};
    m_choice = choice;
    const BreakdownColumns& k = cols();
    const TableDef& t = Schema::table(k.table);
    const bool income = m_side == InquirySide::Income;
    const QString from = MonthReport::monthKey(*fourDigitYear(choice.fromYear), choice.fromMonth);
    const QString to = MonthReport::monthKey(*fourDigitYear(choice.toYear), choice.toMonth);
    const QString group = c(t, groupColumn());
    // The first three placeholders are user, first key and last key. Both key bounds are
    // inclusive.
    const QString range = QStringLiteral(" FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 <= ?").arg(tableSql(t), c(t, k.user), c(t, k.key));
    // Rows whose exclude flag is set never enter the sums, on either side.
    const QString counted = QStringLiteral(" AND NOT (%1)").arg(isSet(t, k.excluded));
    // Incomes marked "Exclude from Totals" are not listed; expenses so marked are, but neither adds.
    const QString listed = income ? range + counted : range;

    std::vector<Group> sums;
    qint64 rowCount = 0;
    try {
        // Sums are taken in whole cents by the database and ordered by group, so rows with equal
        // names come back next to each other.
        Statement st = db->prepare(QStringLiteral("SELECT %1, SUM(%2), %3").arg(group, cents(t, k.gross),
                                                                               income ? QStringLiteral("SUM(%1)").arg(cents(t, k.net)) : QStringLiteral("0")) +
                                   range + counted + QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(group));
        st.bindAll({m_db.user(), from, to});
        while (st.step()) {
            // A group never filled in and one stored empty read alike, so they are one group.
            const QString name = st.text(0);
            // Only the previous group is compared, which works because the query's ORDER BY keeps
            // names that read alike adjacent.
            if (!sums.empty() && sums.back().name == name) {
                sums.back().gross += st.int64(1);
                sums.back().net += st.int64(2);
            } else {
                sums.push_back({name, st.int64(1), st.int64(2)});
            }
        }
        // Counted over `listed`, so for expenses the count includes excluded rows that the sums
        // leave out.
        rowCount = db->scalar(QStringLiteral("SELECT COUNT(*)") + listed, {m_db.user(), from, to}).toLongLong();
    } catch (const DbError& e) {
        // A read failure returns before `m_groupSums`, `m_total`, the grid or the pager change.
        return Outcome::refusedOnStatus(inquiryReadFailure(income ? QStringLiteral("income") : QStringLiteral("expenses"), e.message()));
    }

    m_groupSums = std::move(sums);
    m_total = 0;
    // The total is the sum of the groups' gross cents, so excluded rows never add to it.
    for (const Group& g : m_groupSums) m_total += g.gross;

    // The group grid.
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString heading = m_choice.grouping == BreakdownChoice::Grouping::Type     ? k.typeHeading
                            : m_choice.grouping == BreakdownChoice::Grouping::Person ? k.personHeading
                                                                                      : QStringLiteral("Bank Account");
    m_groups = {};
    m_groups.columns.push_back({.header = heading, .column = QStringLiteral("Group"), .chars = 20});
    m_groups.columns.push_back({.header = QStringLiteral("Gross"), .column = QStringLiteral("Gross"), .align = right, .chars = 13});
    // Net appears for incomes only; row cells below are pushed in the same conditional order,
    // keeping them aligned with the columns.
    if (income)
        m_groups.columns.push_back({.header = QStringLiteral("Net Amount"), .column = QStringLiteral("Net"), .align = right, .chars = 13});
    m_groups.columns.push_back({.header = QStringLiteral("Percent"), .column = QStringLiteral("Percent"), .align = right, .chars = 6});
    std::vector<qint64> gross;
    for (const Group& g : m_groupSums) gross.push_back(g.gross);
    // For gross {30000, 10000} the shares are 7500 and 2500 hundredths of a percent. When the
    // whole is not above zero, `shares` is empty and every Percent cell is left empty.
    const std::vector<qint64> share = shares(gross);
    for (size_t i = 0; i < m_groupSums.size(); ++i) {
        const Group& g = m_groupSums[i];
        std::vector<QVariant> row{g.name, inquiryGeneral(g.gross)};
        if (income) row.push_back(inquiryGeneral(g.net));
        row.push_back(share.empty() ? QString() : inquiryGeneral(share[i]));
        m_groups.rows.push_back(std::move(row));
    }

    // The rows, a page at a time, in the grouping's order over its index.
    QStringList names;
    // Column names come from the grid, in its order, so each page row lines up with `k.grid`.
    for (const GridColumn& gc : k.grid) names << c(t, gc.column);
    const QString page = QStringLiteral("SELECT %1").arg(names.join(QStringLiteral(", "))) + listed +
                         QStringLiteral(" ORDER BY %1, %2, ROWID LIMIT ? OFFSET ?").arg(group, c(t, k.key));
    const QString user = m_db.user();
    // The closure copies the SQL, user and keys. It fetches the connection again on each page and
    // returns no rows once there is none.
    m_rows = PagedRows(k.grid, rowCount, [this, page, user, from, to](qint64 offset, int n) {
        std::vector<PagedRows::Row> rows;
        Database* db = m_db.get();
        if (!db) return rows;
        Statement st = db->prepare(page);
        // Binds in placeholder order: the three range values, then LIMIT n, then OFFSET.
        st.bindAll({user, from, to, n, offset});
        while (st.step()) {
            PagedRows::Row row;
            row.reserve(size_t(st.columnCount()));
            for (int i = 0; i < st.columnCount(); ++i) row.push_back(st.value(i));
            rows.push_back(std::move(row));
        }
        return rows;
    });
    return Outcome::done();
}

// `m_total` is in cents: 600000 becomes 6000.00.
QString IncExpBreakdown::totalText() const { return QStringLiteral("Total: ") + moneyText(double(m_total) / 100.0); }

QString IncExpBreakdown::caption() const {
    // A year that does not parse is shown as 0.
    const auto year = [](const QString& y) { return QString::number(fourDigitYear(y).value_or(0)); };
    return QStringLiteral("%1 - Total: %2     %3 / %4  -  %5 / %6")
        .arg(form(m_side).resultTitle, inquiryGrouped(m_total), QString::number(m_choice.fromMonth), year(m_choice.fromYear),
             QString::number(m_choice.toMonth), year(m_choice.toYear));
}

// Colours come from a fixed table of twelve.
quint32 IncExpBreakdown::sliceColour(int n) {
    static const quint32 colours[12] = {0x000000, 0xFFFFFF, 0x0000FF, 0x008000, 0xFF0000, 0xFFFF00,
                                        0x00FFFF, 0xA52A2A, 0xA9A9A9, 0xB22222, 0xFFB6C1, 0x7FFF00};
    // Groups 13 to 24 take the colours again; every one after keeps the 24th's.
    const int index = std::clamp(n, 1, 24);
    // n is clamped to 1..24 and wrapped by 12. So n=13 takes the first colour, n=30 is treated as
    // 24 and takes the twelfth, and n=0 takes the first.
    return colours[(index - 1) % 12];
}

ChartDescription IncExpBreakdown::chart() const {
    ChartDescription d;
    d.kind = ChartDescription::Kind::Pie;
    d.title = form(m_side).chartTitle;
    std::vector<qint64> gross;
    for (const Group& g : m_groupSums) gross.push_back(g.gross);
    const std::vector<qint64> share = shares(gross);
    QStringList leftOut;
    for (size_t i = 0; i < m_groupSums.size(); ++i) {
        const Group& g = m_groupSums[i];
        const QString name = g.name.isEmpty() ? QStringLiteral("(none)") : g.name;
        // Groups with zero or negative gross, or every group when there are no shares, are named
        // in the note instead of drawn.
        if (g.gross <= 0 || share.empty()) {
            leftOut << name;
            continue;
        }
        // The colour follows the group's position, not the slice's, so a group left out still uses
        // up its colour.
        d.slices.push_back({name, double(g.gross), sliceColour(int(i) + 1),
                            QStringLiteral("%1: %2 (%3 %)").arg(name, moneyText(double(g.gross) / 100.0), inquiryGeneral(share[i]))});
    }
    // Past the 24th group the colours no longer tell groups apart: the tool tips name them instead.
    d.legend = d.slices.size() <= 24;
    // An empty range takes precedence over listing left-out groups.
    if (m_groupSums.empty())
        d.note = QStringLiteral("Nothing in this range.");
    else if (!leftOut.isEmpty())
        d.note = QStringLiteral("Not in the pie (zero or less): ") + leftOut.join(QStringLiteral(", "));
    return d;
}

void IncExpBreakdown::close() {
    // The pager is dropped before the connection, so its closure is not reached with a closed
    // connection.
    m_rows = PagedRows();
    m_db.close();
}

}  // namespace tb
