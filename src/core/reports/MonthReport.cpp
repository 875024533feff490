/*
 * Prepares and produces a report that covers a range of months for the signed-on user. prepare
 * checks the years, months and list entry and builds "yyyyMM" keys; prepareRange then opens the
 * user's database and counts rows through the subclass, keeping the connection only when there is
 * something to print. produce, lines and job all run the subclass's writeDetail or writeSummary on
 * that kept connection until close or the next prepare. The reportsql helpers build quoted names
 * and SQL expressions in cents for the subclasses' queries.
 */
#include "core/reports/MonthReport.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"
#include "storage/Statement.h"
#include "storage/TableDef.h"

#include <QDate>
#include <QRegularExpression>

namespace tb {

// Accepts exactly four ASCII digits after trimming, for example " 2024 " gives 2024. "0000" passes
// the pattern but is turned away as year 0.
std::optional<int> fourDigitYear(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch()) return std::nullopt;
    const int year = t.toInt();
    if (year < 1) return std::nullopt;
    return year;
}

namespace {

bool isMonth(int month) { return month >= 1 && month <= 12; }

}  // namespace

const QStringList& reportMonthNames() {
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

MonthReport::MonthReport(AppState& state) : m_state(state) {}

MonthReport::~MonthReport() = default;

// Each key is zero-padded to a fixed width, so comparing keys as text follows the calendar. For
// example, (2024, 3) gives "202403", which sorts before "202410".
QString MonthReport::monthKey(int year, int month) {
    return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

QString MonthReport::lastKey(int, int, int toYear, int toMonth) const { return monthKey(toYear, toMonth); }

const QString& MonthReport::user() const { return m_state.USER_ID; }

// Returns an empty list when the database cannot be opened, so the drop-down simply shows no
// entries.
QStringList MonthReport::entries() {
    std::optional<Database> db = connectUserDatabase(m_state);
    if (!db) return {};
    return listEntries(*db);
}

Outcome MonthReport::prepare(const ReportChoice& choice) {
    // Closing first means a refused choice leaves no earlier preparation behind.
    close();
    const ReportForm& f = form();
    // A form with a list refuses an empty entry before any year is looked at.
    if (!f.listCaption.isEmpty() && choice.entry.trimmed().isEmpty()) return Outcome::refused(f.listMissing, kReportListField);
    if (!f.monthsChosen) return prepareRange(choice, {}, {});
    const std::optional<int> fromYear = fourDigitYear(choice.fromYear);
    if (!fromYear) return Outcome::refused(kReportYear, kFromYearField);
    std::optional<int> toYear = fromYear;
    if (f.range) {
        toYear = fourDigitYear(choice.toYear);
        if (!toYear) return Outcome::refused(kReportYear, kToYearField);
        if (*fromYear > *toYear) return Outcome::refused(f.yearOrderMessage, kFromYearField);
    }
    if (!isMonth(choice.fromMonth) || (f.range && !isMonth(choice.toMonth)))
        return Outcome::refused(kReportMonthOrder, kFromYearField);
    const QString from = monthKey(*fromYear, choice.fromMonth);
    // A single-month form uses the first month as both ends, unless the subclass's lastKey
    // stretches the range.
    const QString to = lastKey(*fromYear, choice.fromMonth, *toYear, f.range ? choice.toMonth : choice.fromMonth);
    // Catches a backwards range within one year. For example, May to March 2024 gives "202405" >
    // "202403", which is refused.
    if (from > to) return Outcome::refused(kReportMonthOrder, kFromYearField);
    return prepareRange(choice, from, to);
}

Outcome MonthReport::prepareRange(const ReportChoice& choice, const QString& from, const QString& to) {
    const ReportForm& f = form();
    std::optional<Database> db = connectUserDatabase(m_state);
    // The sign-on window has said why the file would not open.
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};
    m_choice = choice;
    // A form with no sort choices or no Detail/Summary choice gets sort 0 and Detail whatever the
    // choice held.
    if (f.sorts.isEmpty()) m_choice.sort = 0;
    if (!f.detailSummary) m_choice.detail = true;
    // The keys must be stored before count(), which reads them through fromKey, toKey and the
    // day-key helpers.
    m_from = from;
    m_to = to;
    const qint64 rows = count(*db);
    if (rows == 0) {
        if (!f.monthsChosen) return Outcome::refused(QStringLiteral("There is nothing to print: no %1.").arg(f.nothingOf));
        return Outcome::refused(QStringLiteral("There is nothing to print: no %1 from %2.").arg(f.nothingOf, rangeText()),
                                kFromYearField);
    }
    m_rows = rows;
    // The connection is kept only when there are rows; a refusal drops it with this function's
    // local value.
    m_db = std::move(db);
    return Outcome::done();
}

QString MonthReport::rangeText() const {
    const auto words = [](const QString& key) {
        // A month outside 1 to 12 gives an empty name, because value returns an empty string for a
        // bad index.
        const int month = key.mid(4, 2).toInt();
        return QStringLiteral("%1 %2").arg(reportMonthNames().value(month - 1), key.left(4));
    };
    return m_from == m_to ? words(m_from) : QStringLiteral("%1 to %2").arg(words(m_from), words(m_to));
}

ReportHeader MonthReport::header() const { return makeHeader(); }

bool MonthReport::produce(const LineSink& sink) {
    if (!m_db) return false;
    return m_choice.detail ? writeDetail(*m_db, sink) : writeSummary(*m_db, sink);
}

std::vector<ReportLine> MonthReport::lines() {
    std::vector<ReportLine> out;
    produce([&out](const ReportLine& line) {
        out.push_back(line);
        return true;
    });
    return out;
}

ReportJob MonthReport::job(const ReportStamp& stamp, int fontMultiplier) {
    ReportJob j;
    j.header = header();
    // The job calls back into this report, so it sees whatever prepare or close last did to it.
    j.produce = [this](const LineSink& sink) { return produce(sink); };
    j.expectedLines = m_rows;
    j.stamp = stamp;
    j.fontMultiplier = fontMultiplier;
    return j;
}

void MonthReport::close() {
    m_db.reset();
    m_rows = 0;
}

namespace reportsql {

QString tableSql(const TableDef& table) { return QLatin1Char('"') + table.name() + QLatin1Char('"'); }

QString c(const TableDef& table, const QString& column) { return table.quoted(column); }

QString cents(const TableDef& table, const QString& column) {
    // Rounds before casting, so 2.5 dollars becomes 250 cents; a NULL amount stays NULL.
    return QStringLiteral("CAST(ROUND(%1 * 100) AS INTEGER)").arg(table.quoted(column));
}

QString isSet(const TableDef& table, const QString& column) {
    // A NULL flag counts as 0, that is, as not set.
    return QStringLiteral("IFNULL(%1, 0) <> 0").arg(table.quoted(column));
}

QString dateText(const QString& stored) {
    // Only the date part is printed: read it as a calendar date, which asks nothing of the time zone (a
    // date and time in local time would look the zone up again for every line of a long report).
    QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    if (!d.isValid()) d = fromStoredDateTime(stored).date();
    return d.isValid() ? shortDate(d) : QString();
}

// Consecutive rows with the same group text are merged. For example, the rows (A,100), (A,50),
// (B,20) call handOn(A,150) and then handOn(B,20). Rows of one group that are not next to each
// other would be handed on twice, so the query must order by the group. With no rows, handOn is
// never called and the result is true.
bool eachGroup(Statement& st, const std::function<bool(const QString&, qint64)>& handOn) {
    QString group;
    qint64 sum = 0;
    bool have = false;
    while (st.step()) {
        const QString next = st.text(0);
        if (have && next == group) {
            sum += st.int64(1);
            continue;
        }
        if (have && !handOn(group, sum)) return false;
        group = next;
        sum = st.int64(1);
        have = true;
    }
    return !have || handOn(group, sum);
}

}  // namespace reportsql

}  // namespace tb
