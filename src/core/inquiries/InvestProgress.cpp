/*
 * Checks a month range and a chosen investment or account, then reads investment history into a
 * grid and a line chart. checkProgress has to pass before keysOf runs, since keysOf unwraps the
 * parsed years untested. InvestProgress lists one investment's live and archived rows within the
 * range and draws one series per account holding it. AccountProgress lets the database total the
 * account's holdings day by day, starting from rows before the range, and draws one series. Each
 * compute replaces its stored grid and chart only after its read succeeds.
 */
#include "core/inquiries/InvestProgress.h"

#include "core/reports/MonthReport.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDate>

#include <algorithm>

namespace tb {

namespace H = col::InvestHistory;
using namespace reportsql;

namespace {

// The first and last date keys of the run of months: from the 1st of the first to the 31st of the last.
std::pair<QString, QString> keysOf(const ProgressChoice& c) {
    // For 3/2023 to 5/2024 the keys are March 2023's month key plus "01" and May 2024's plus "31";
    // the second need not be a real date, as the keys are only compared as text.
    return {MonthReport::monthKey(*fourDigitYear(c.fromYear), c.fromMonth) + QStringLiteral("01"),
            MonthReport::monthKey(*fourDigitYear(c.toYear), c.toMonth) + QStringLiteral("31")};
}

// Reads the first eight characters as yyyyMMdd; anything else gives an invalid date.
QDate dayOfKey(const QString& key) { return QDate::fromString(key.left(8), QStringLiteral("yyyyMMdd")); }

QString rangeText(const ProgressChoice& c) {
    return QStringLiteral("%1/%2 to %3/%4").arg(QString::number(c.fromMonth), c.fromYear.trimmed(), QString::number(c.toMonth), c.toYear.trimmed());
}

}  // namespace

WindowSubject ProgressChoice::asSubject(const QString& kind) const {
    return {kind, subject,
            {{QStringLiteral("fromYear"), fromYear}, {QStringLiteral("fromMonth"), fromMonth},
             {QStringLiteral("toYear"), toYear}, {QStringLiteral("toMonth"), toMonth}}};
}

// Months missing from the subject read as 0, which checkProgress refuses.
ProgressChoice ProgressChoice::fromSubject(const WindowSubject& s) {
    return {s.value(QStringLiteral("fromYear")).toString(), s.value(QStringLiteral("fromMonth")).toInt(),
            s.value(QStringLiteral("toYear")).toString(), s.value(QStringLiteral("toMonth")).toInt(), s.key};
}

// The from-year is checked before the to-year, then the months' range and order, compared as month
// keys, all refused with "SCFRYEAR". An empty subject comes last and is refused with the caller's
// text alone.
Outcome checkProgress(const ProgressChoice& c, const QString& nothingChosen) {
    const std::optional<int> from = fourDigitYear(c.fromYear);
    if (!from) return Outcome::refused(kReportYear, QStringLiteral("SCFRYEAR"));
    const std::optional<int> to = fourDigitYear(c.toYear);
    if (!to) return Outcome::refused(kReportYear, QStringLiteral("SCTOYEAR"));
    const auto month = [](int m) { return m >= 1 && m <= 12; };
    if (!month(c.fromMonth) || !month(c.toMonth) || MonthReport::monthKey(*from, c.fromMonth) > MonthReport::monthKey(*to, c.toMonth))
        return Outcome::refused(kReportMonthOrder, QStringLiteral("SCFRYEAR"));
    if (c.subject.trimmed().isEmpty()) return Outcome::refused(nothingChosen);
    return Outcome::done();
}

// ---- one investment ----

QStringList InvestProgress::investmentNames() {
    namespace S = col::InvestSummary;
    // Distinct names, sorted; an unopened database and a failed query both give an empty list.
    QStringList out;
    Database* db = m_db.get();
    if (!db) return out;
    const TableDef& t = Schema::table(S::kTable);
    try {
        Statement st = db->prepare(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %3 = ? ORDER BY %1").arg(c(t, S::VSNAME), tableSql(t), c(t, S::VSUSER)));
        st.bindAll({m_db.user()});
        while (st.step()) out << st.text(0);
    } catch (const DbError&) {
        // An empty list: nothing to choose, and OK says so.
    }
    return out;
}

Outcome InvestProgress::compute(const ProgressChoice& choice) {
    if (const Outcome o = checkProgress(choice, QStringLiteral("Select an Investment to Display.")); !o.ok) return o;
    Database* db = m_db.get();
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};
    const auto [from, to] = keysOf(choice);
    const TableDef& live = Schema::table(H::kTable);
    // The fraction is hidden, as over all accounts. The names are quoted by the live table's rules
    // and used for the archive too, so both tables must share these column names.
    const std::vector<GridColumn> columns = InvestOnDay::holdingColumns(false);
    QStringList names;
    for (const GridColumn& gc : columns) names << live.quoted(gc.column);
    // The chart indexes rows by these three positions, so the history view's grid has to contain
    // all of them.
    int account = -1, amount = -1, key = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].column == H::VHACCOUNT) account = int(i);
        if (columns[i].column == H::VHAMOUNT) amount = int(i);
        if (columns[i].column == H::VHYRMNTHDY) key = int(i);
    }
    // The live and the archived rows of the investment together, by day and account.
    const auto part = [&](const QString& table, int fromArchive) {
        const TableDef& t = Schema::table(table);
        // Each branch takes four values: user, name, first key and last key, bound twice below.
        // The flag and ROWID serve the ordering only: SELECT * returns them after the shown
        // columns, and only the shown columns are copied.
        return QStringLiteral("SELECT %1, %2 AS fromArchive, ROWID AS recorded FROM %3 WHERE %4 = ? AND %5 = ? AND %6 >= ? AND %6 <= ?")
            .arg(names.join(QStringLiteral(", ")), QString::number(fromArchive), tableSql(t), c(t, H::VHUSER), c(t, H::VHNAME), c(t, H::VHYRMNTHDY));
    };
    GridRows rows{columns, {}};
    try {
        // Rows come by day, then account, then live before archived, then in recording order.
        Statement st = db->prepare(QStringLiteral("SELECT * FROM (%1 UNION ALL %2) ORDER BY %3, %4, fromArchive, recorded")
                                       .arg(part(H::kTable, 0), part(col::InvestHistArch::kTable, 1), live.quoted(H::VHYRMNTHDY),
                                            live.quoted(H::VHACCOUNT)));
        const QString name = choice.subject.trimmed();
        st.bindAll({m_db.user(), name, from, to, m_db.user(), name, from, to});
        while (st.step()) {
            std::vector<QVariant> row;
            for (int i = 0; i < int(columns.size()); ++i) row.push_back(st.value(i));
            rows.rows.push_back(std::move(row));
        }
    } catch (const DbError& e) {
        return Outcome::refusedOnStatus(inquiryReadFailure(QStringLiteral("investment history"), e.message()));
    }
    m_rows = std::move(rows);

    // One line per account that held it, in the order the accounts first appear.
    ChartDescription d;
    d.kind = ChartDescription::Kind::Lines;
    d.title = choice.subject.trimmed();
    d.xDays = true;
    d.xTitle = rangeText(choice);
    // A series starts at an account's first row even if that row's day key does not parse; such
    // rows add no point. x is the Julian day and y is the amount as stored.
    for (const auto& row : m_rows.rows) {
        const QString acc = row[size_t(account)].toString();
        auto s = std::find_if(d.series.begin(), d.series.end(), [&](const ChartSeries& x) { return x.name == acc; });
        if (s == d.series.end()) {
            d.series.push_back({.name = acc, .points = {}, .rgb = 0, .squarePoints = true});
            s = d.series.end() - 1;
        }
        const QDate day = dayOfKey(row[size_t(key)].toString());
        if (!day.isValid()) continue;
        const double value = row[size_t(amount)].toDouble();
        s->points.push_back({double(day.toJulianDay()), value, QStringLiteral("%1 %2: %3").arg(acc, shortDate(day), moneyText(value))});
    }
    if (!d.series.empty()) {
        // The x range spans the smallest and largest Julian day over every point.
        d.xMin = d.series.front().points.empty() ? 0 : d.series.front().points.front().x;
        d.xMax = d.xMin;
        for (const ChartSeries& s : d.series)
            for (const ChartPoint& p : s.points) {
                d.xMin = std::min(d.xMin, p.x);
                d.xMax = std::max(d.xMax, p.x);
            }
    } else {
        d.note = QStringLiteral("No history of %1 from %2.").arg(choice.subject.trimmed(), rangeText(choice));
    }
    m_chart = d;
    return Outcome::done();
}

// ---- one account ----

Outcome AccountProgress::compute(const ProgressChoice& choice) {
    if (const Outcome o = checkProgress(choice, QStringLiteral("Select an Investment Account to Display.")); !o.ok) return o;
    Database* db = m_db.get();
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};
    const auto [from, to] = keysOf(choice);
    // Each branch takes user, account and last key, with no first key, so a holding's last row
    // before the range carries its value in; a null amount counts as 0.
    const auto part = [&](const QString& table, int fromArchive) {
        const TableDef& t = Schema::table(table);
        return QStringLiteral("SELECT %1 AS holding, %2 AS day, IFNULL(%3, 0) AS amount, %4 AS fromArchive, ROWID AS recorded FROM %5 "
                              "WHERE %6 = ? AND %7 = ? AND %2 <= ?")
            .arg(c(t, H::VHNAME), c(t, H::VHYRMNTHDY), c(t, H::VHAMOUNT), QString::number(fromArchive), tableSql(t), c(t, H::VHUSER),
                 c(t, H::VHACCOUNT));
    };
    // Each holding's value moves at its rows (the last of a day counts, a live row before an archived one);
    // the account's value on a day is the sum of those moves up to it, so every holding counts once, at
    // its latest row on or before the day — rows from before the first month carry their value in. Values
    // carry fractions of a cent; the day's value is rounded to the cent once, as the account's balance is.
    const QString sql =
        QStringLiteral("WITH dated AS (%1 UNION ALL %2), "
                       "daily AS (SELECT holding, day, amount, ROW_NUMBER() OVER (PARTITION BY holding, day ORDER BY fromArchive, recorded DESC) AS nth FROM dated), "
                       "moves AS (SELECT day, amount - IFNULL(LAG(amount) OVER (PARTITION BY holding ORDER BY day), 0) AS delta FROM daily WHERE nth = 1), "
                       "days AS (SELECT day, SUM(delta) AS delta FROM moves GROUP BY day), "
                       "running AS (SELECT day, SUM(delta) OVER (ORDER BY day) AS value FROM days) "
                       "SELECT day, CAST(ROUND(value * 100) AS INTEGER) FROM running WHERE day >= ? ORDER BY day")
            .arg(part(H::kTable, 0), part(col::InvestHistArch::kTable, 1));
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    // Date holds short date text, and Account Value holds the amount in currency units rather than
    // cents.
    GridRows days{{{.header = QStringLiteral("Date"), .column = QStringLiteral("Day"), .chars = 12},
                   {.header = QStringLiteral("Account Value"), .column = QStringLiteral("Value"), .format = GridColumn::Money, .align = right}},
                  {}};
    ChartDescription d;
    d.kind = ChartDescription::Kind::Lines;
    d.title = choice.subject.trimmed();
    d.xDays = true;
    d.xTitle = rangeText(choice);
    ChartSeries series{.name = choice.subject.trimmed(), .points = {}, .rgb = 0x1f77b4, .squarePoints = true};
    try {
        Statement st = db->prepare(sql);
        const QString account = choice.subject.trimmed();
        // The last value is the first key, for the outer filter, which has to come after running.
        // With A at 100.00 on day 1 and 120.00 on day 3 and B at 50.00 on day 2, the deltas +100,
        // +50 and +20 give 10000, 15000 and 17000 cents, and a range starting on day 2 still shows
        // 15000.
        st.bindAll({m_db.user(), account, to, m_db.user(), account, to, from});
        while (st.step()) {
            const QDate day = dayOfKey(st.text(0));
            const double value = double(st.int64(1)) / 100.0;
            // A row is listed even when its day key does not parse, but only a valid day becomes a
            // point.
            days.rows.push_back({shortDate(day), value});
            if (day.isValid())
                series.points.push_back({double(day.toJulianDay()), value, QStringLiteral("%1: %2").arg(shortDate(day), moneyText(value))});
        }
    } catch (const DbError& e) {
        return Outcome::refusedOnStatus(inquiryReadFailure(QStringLiteral("investment history"), e.message()));
    }
    if (series.points.empty()) {
        d.note = QStringLiteral("No history of account %1 from %2.").arg(choice.subject.trimmed(), rangeText(choice));
    } else {
        // Rows arrive in day order, so the first and last points bound the x range.
        d.xMin = series.points.front().x;
        d.xMax = series.points.back().x;
        d.series.push_back(std::move(series));
    }
    m_days = std::move(days);
    m_chart = d;
    return Outcome::done();
}

}  // namespace tb
