// The investment summary report and the archived sold security report.
#include "core/reports/InvestReports.h"

#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace S = col::InvestSummary;
namespace HA = col::InvestHistArch;
namespace TA = col::InvestTranArch;
using namespace reportsql;

// Gives a "yyyyMMdd" day key as month/day/year, for example "20241231" becomes "12/31/2024".
// Blanks around the key are dropped first. Only the length is checked: a trimmed key of fewer than
// 8 characters gives an empty text, and anything longer is cut up the same way.
QString reportDayKey(const QString& key) {
    const QString k = key.trimmed();
    if (k.size() < 8) return {};
    return k.mid(4, 2) + QLatin1Char('/') + k.mid(6, 2) + QLatin1Char('/') + k.left(4);
}

namespace {

// A NULL column prints as a blank cell instead of a zero, so a missing amount, quantity or price
// stays visibly empty. Amounts arrive already as cents; quantities and prices arrive as reals.
QString dollarsOrEmpty(const Statement& st, int column) { return st.isNull(column) ? QString() : reportCents(st.int64(column)); }
QString sharesOrEmpty(const Statement& st, int column) { return st.isNull(column) ? QString() : quantityText(st.real(column)); }
QString priceOrEmpty(const Statement& st, int column) { return st.isNull(column) ? QString() : reportDollars(st.real(column)); }

const TableDef& summary() { return Schema::table(S::kTable); }
const TableDef& archivedHistory() { return Schema::table(HA::kTable); }
const TableDef& archivedTransactions() { return Schema::table(TA::kTable); }

// The holdings sold out and archived, each at its last archived row (the newest date, then the highest
// number): name, type, date key, quantity, price, amount in cents, reason.
QString soldHoldingsSql() {
    // The window numbers each holding's archived rows, a holding being the same company, account
    // and name. It orders them by date key and then transaction number, both descending, so row 1
    // is the newest row. The outer query keeps only that row and sorts by name, then account. The
    // single placeholder is the user.
    const TableDef& a = archivedHistory();
    return QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM (SELECT *, ROW_NUMBER() OVER (PARTITION BY %8, %9, %1 "
                          "ORDER BY %3 DESC, %10 DESC) AS latest FROM %11 WHERE %12 = ?) WHERE latest = 1 ORDER BY %1, %9")
        .arg(c(a, HA::VHNAME), c(a, HA::VHTYPE), c(a, HA::VHYRMNTHDY), c(a, HA::VHPQTY), c(a, HA::VHPRICE),
             cents(a, HA::VHAMOUNT), c(a, HA::VHTRANTYPE), c(a, HA::VHCOMPANY), c(a, HA::VHACCOUNT))
        .arg(c(a, HA::VHTRAN), tableSql(a), c(a, HA::VHUSER));
}

}  // namespace

// Months run from January (firstMonth 1) with the twelve names. detailSummary is false, so
// prepareRange forces Detail. monthsChosen and range keep their defaults, so every report built
// here asks for two years and two months.
ReportForm investRangeForm(const WindowLook& look, bool monthCaptions, const QString& okHint, const QString& helpHint,
                           const QString& nothingOf) {
    ReportForm f{.look = look,
                 .fromYearHint = QStringLiteral("Enter Year to View Investment Progress"),
                 .fromMonthHint = QStringLiteral("Select Start Month to View Investment Progress"),
                 .toYearHint = QStringLiteral("Enter Year to end View Investment Progress"),
                 .toMonthHint = QStringLiteral("Select End Month to View Investment Progress"),
                 .firstMonth = 1,
                 .months = reportMonthNames(),
                 .detailSummary = false,
                 .okHint = okHint,
                 .cancelHint = QStringLiteral("Close Window"),
                 .helpHint = helpHint,
                 .nothingOf = nothingOf};
    // Without this, the captions stay at the form's defaults.
    if (monthCaptions) {
        f.fromCaption = QStringLiteral("From Year/Month:");
        f.toCaption = QStringLiteral("To Year/Month:");
    }
    return f;
}

// ---- Investment Summary Report ----

const ReportForm& InvestSummaryReport::describe() {
    // monthsChosen is false, so prepare checks no years and calls prepareRange with empty keys. A
    // report with no rows is refused with the message that has no range in it. The check box named
    // here is read back through choice().checked.
    static const ReportForm form{
        .look = {.title = QStringLiteral("Investment Summary Report"),
                 .caption = QStringLiteral("Print Investment Summary Report"),
                 .helpPage = QStringLiteral("investment_summary_report.htm"),
                 .size = {400, 200}},
        .intro = QStringLiteral("Print current Summary of Investments"),
        .monthsChosen = false,
        .detailSummary = false,
        .checkCaption = QStringLiteral("Print Sold Securities"),
        .checkName = QStringLiteral("CHKSOLDSEC"),
        .okHint = QStringLiteral("Print Expense Report by Sort Selection"),
        .cancelHint = QStringLiteral("Close Window"),
        .helpHint = QStringLiteral("Help with Expense Report by Sort Selection"),
        .nothingOf = QStringLiteral("investments in the summary"),
    };
    return form;
}

ReportHeader InvestSummaryReport::makeHeader() const {
    ReportHeader h;
    h.title = QStringLiteral("Investment Summary Report");
    h.headings = {textAt(0.2, QStringLiteral("Investment Name")), textAt(2.1, QStringLiteral("Type")),
                  textAt(3.0, QStringLiteral("Date")),            textAt(4.0, QStringLiteral("Quantity")),
                  textAt(4.8, QStringLiteral("Price")),           textAt(5.8, QStringLiteral("Amount")),
                  textAt(7.1, QStringLiteral("Last Updated"))};
    return h;
}

// The summary's rows plus, when the box is ticked, one row per sold holding. prepareRange keeps
// this as rowCount(), which job() hands on as the expected line count. The rule, the total and the
// "Sold Securities" heading are not counted.
qint64 InvestSummaryReport::count(Database& db) {
    const TableDef& s = summary();
    qint64 rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableSql(s), c(s, S::VSUSER)), {user()})
                      .toLongLong();
    // soldHoldingsSql() is wrapped as a subquery so that COUNT sees exactly the rows writeDetail
    // prints.
    if (choice().checked)
        rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM (") + soldHoldingsSql() + QLatin1Char(')'), {user()}).toLongLong();
    return rows;
}

bool InvestSummaryReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& s = summary();
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM %8 WHERE %9 = ? ORDER BY %1, %10")
                                  .arg(c(s, S::VSNAME), c(s, S::VSTYPE), c(s, S::VSTRDATE), c(s, S::VSPQTY), c(s, S::VSPRICE),
                                       cents(s, S::VSAMOUNT), c(s, S::LastUpdated), tableSql(s), c(s, S::VSUSER))
                                  .arg(c(s, S::ID)));
    // The one placeholder is the user; the rows come ordered by name, then id.
    st.bindAll({user()});
    // The total as the summary window shows it: the values summed, then rounded to the cent once.
    const qint64 total = db.scalar(QStringLiteral("SELECT CAST(ROUND(TOTAL(%1) * 100) AS INTEGER) FROM %2 WHERE %3 = ?")
                                       .arg(c(s, S::VSAMOUNT), tableSql(s), c(s, S::VSUSER)),
                                   {user()})
                             .toLongLong();
    while (st.step()) {
        // A stored value that does not read as a date and time leaves the Last Updated cell blank
        // instead of failing the line.
        const QDateTime updated = fromStoredDateTime(st.text(6));
        // Every sink call is checked: a false return means the printer or preview stopped, and the
        // report ends at once with false.
        if (!sink(ReportLine{{textAt(0.2, st.text(0)), textAt(2.1, st.text(1)), textAt(3.0, reportDayKey(st.text(2))),
                              amountAt(4.0, sharesOrEmpty(st, 3)), amountAt(4.8, priceOrEmpty(st, 4)),
                              amountAt(5.8, dollarsOrEmpty(st, 5)),
                              textAt(7.1, updated.isValid() ? shortDateLongTime(updated) : QString())}}))
            return false;
    }
    // The rule and the total sit at x 5.8, under the Amount column, so the total lines up with the
    // amounts above it.
    if (!sink(followingLine({textAt(5.8, kSubtotalRule)})) || !sink(followingLine({amountAt(5.8, reportCents(total))})))
        return false;
    // Without Print Sold Securities the report ends at the total.
    if (!choice().checked) return true;

    // The holdings sold out since: nothing of them is held, so they add nothing to the total above.
    Statement sold = db.prepare(soldHoldingsSql());
    sold.bindAll({user()});
    bool first = true;
    while (sold.step()) {
        // The heading is printed only before the first sold row, 0.3 further down, so an empty
        // sold list prints nothing at all.
        if (first && !sink(ReportLine{{textAt(0.2, QStringLiteral("Sold Securities"))}, 0.3})) return false;
        first = false;
        // Here the last column is the archived transaction type, printed as stored, where the
        // summary rows print their last-updated time.
        if (!sink(ReportLine{{textAt(0.2, sold.text(0)), textAt(2.1, sold.text(1)), textAt(3.0, reportDayKey(sold.text(2))),
                              amountAt(4.0, sharesOrEmpty(sold, 3)), amountAt(4.8, priceOrEmpty(sold, 4)),
                              amountAt(5.8, dollarsOrEmpty(sold, 5)), textAt(7.1, sold.text(6))}}))
            return false;
    }
    return true;
}

// ---- Archived Sold Security Report ----

const ReportForm& SoldArchiveReport::describe() {
    // The range form gets month captions and this report's own OK and Help hints. The static is
    // built once, on the first call.
    static const ReportForm form = investRangeForm({.title = QStringLiteral("Sold Security Archive Report"),
                                                    .caption = QStringLiteral("Sold Security Archive Report"),
                                                    .helpPage = QStringLiteral("sold_security_achieve_report.htm"),
                                                    .size = {470, 220}},
                                                   true, QStringLiteral("Print Investment Progress History"),
                                                   QStringLiteral("Help with Investment Progress Report"),
                                                   QStringLiteral("archived investment transactions"));
    return form;
}

ReportHeader SoldArchiveReport::makeHeader() const {
    ReportHeader h;
    h.title = QStringLiteral("Archived Sold Security Report");
    // The user is not printed in this report's header. Every heading uses the Header font.
    h.showUser = false;
    const auto heading = [](double x, const char* text) { return ReportText{x, QString::fromLatin1(text), ReportFont::Header, true}; };
    h.headings = {heading(0.2, "Account No."), heading(1.35, "Investment Name"), heading(3.0, "Date"),
                  heading(4.0, "Quantity"),    heading(4.8, "Price"),            heading(5.7, "Amount"),
                  heading(6.4, "Commission"),  heading(7.4, "Type")};
    return h;
}

namespace {

// The user's archived transactions of a range of day keys.
QString archivedInRange() {
    // The three placeholders are bound in order: user, first day key, last day key. The day keys
    // compare as text. For example, the range 202401 to 202403 becomes "20240100" to "20240399",
    // which takes in "20240315" but not "20240401".
    const TableDef& t = archivedTransactions();
    return QStringLiteral(" FROM %1 WHERE %2 = ? AND %3 >= ? AND %3 <= ?").arg(tableSql(t), c(t, TA::VRUSER), c(t, TA::VRYRMNTHDY));
}

}  // namespace

qint64 SoldArchiveReport::count(Database& db) {
    // Counts only the transaction rows, not the total lines. prepare refuses the range when this
    // is 0.
    return db.scalar(QStringLiteral("SELECT COUNT(*)") + archivedInRange(), {user(), fromDayKey(), toDayKey()}).toLongLong();
}

bool SoldArchiveReport::writeDetail(Database& db, const LineSink& sink) {
    const TableDef& t = archivedTransactions();
    // The rows are ordered by account, then name, then date key, then transaction number. This
    // keeps each investment's rows together inside its account, which the group breaks below
    // depend on. Amount and commission are read as whole cents.
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8").arg(c(t, TA::VRACCOUNT), c(t, TA::VRNAME),
                                                                                         c(t, TA::VRYRMNTHDY), c(t, TA::VRPQTY),
                                                                                         c(t, TA::VRPRICE), cents(t, TA::VRAMOUNT),
                                                                                         cents(t, TA::VRCOMMSION), c(t, TA::VRTRANTYPE)) +
                              archivedInRange() +
                              QStringLiteral(" ORDER BY %1, %2, %3, %4").arg(c(t, TA::VRACCOUNT), c(t, TA::VRNAME), c(t, TA::VRYRMNTHDY), c(t, TA::VRTRAN)));
    st.bindAll({user(), fromDayKey(), toDayKey()});
    // investment, account and total are running sums in cents of the amount column; commissions
    // are printed but never summed.
    qint64 investment = 0, account = 0, total = 0;
    QString accountNow, nameNow;
    bool first = true;
    // An investment's total closes when the investment or its account changes: the same name in two
    // accounts is two holdings, each with its own total.
    const auto closeInvestment = [&] {
        const bool ok = sink(followingLine({textAt(5.6, kSubtotalRule)})) &&
                        sink(followingLine({textAt(3.0, QStringLiteral("Investment Total:")), amountAt(5.6, reportCents(investment))}));
        investment = 0;
        return ok;
    };
    const auto closeAccount = [&] {
        // The account rule gets 0.3 of extra space, setting the account total apart from the
        // investment total just above it.
        const bool ok = sink(followingLine({textAt(5.6, kSubtotalRule)}, 0.3)) &&
                        sink(followingLine({textAt(3.0, QStringLiteral("Account Total:")), amountAt(5.6, reportCents(account))}));
        account = 0;
        return ok;
    };
    while (st.step()) {
        const QString accountOf = st.text(0), nameOf = st.text(1);
        // Account numbers are cut to 15 characters and names to 21 so that they fit before the
        // next column.
        ReportLine line{{textAt(0.2, firstChars(accountOf, 15)), textAt(1.35, firstChars(nameOf, 21)),
                         textAt(3.0, reportDayKey(st.text(2))), amountAt(4.0, sharesOrEmpty(st, 3)),
                         amountAt(4.8, priceOrEmpty(st, 4)), amountAt(5.6, dollarsOrEmpty(st, 5)),
                         amountAt(6.7, dollarsOrEmpty(st, 6)), textAt(7.4, st.text(7))}};
        // A change of account closes the investment too, even when the name is unchanged. The
        // investment total is always printed before the account total. The first line of the new
        // group is moved 0.3 further down.
        if (!first && (accountOf != accountNow || nameOf != nameNow)) {
            if (!closeInvestment()) return false;
            if (accountOf != accountNow && !closeAccount()) return false;
            line.advance = 0.3;
        }
        first = false;
        accountNow = accountOf;
        nameNow = nameOf;
        if (!sink(line)) return false;
        // The row is added only after its line is printed, so a closing total never includes the
        // row that triggered it.
        investment += st.int64(5);
        account += st.int64(5);
        total += st.int64(5);
    }
    // After the last row, its investment and account are still open and are closed here. With no
    // rows there is nothing to close, and only the grand total follows.
    if (!first && (!closeInvestment() || !closeAccount())) return false;
    return sink(followingLine({textAt(5.6, kSubtotalRule)}, 0.3)) &&
           sink(followingLine({textAt(4.5, QStringLiteral("Total:")), amountAt(5.6, reportCents(total))}));
}

}  // namespace tb
