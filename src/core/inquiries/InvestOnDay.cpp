/*
 * Works out what the user's investment holdings were worth on one chosen day, and their grouped
 * totals. `check` validates the typed year, month and day. `compute` runs a single query over the
 * live and archived history that keeps each holding's latest row on or before the day, and returns
 * with every row its group's sum and the whole's sum in cents. `compute` stores the rows, the
 * group sums sorted by group text, the total and the groups grid, and `chart` draws the pie from
 * those stored sums.
 */
#include "core/inquiries/InvestOnDay.h"

#include "core/investments/InvestHistoryRules.h"
#include "core/reports/MonthReport.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace tb {

namespace H = col::InvestHistory;
using namespace reportsql;

namespace {

// A whole number of at most `digits` digits, blanks around it allowed; nothing otherwise.
std::optional<int> number(const QString& text, int digits) {
    // Only ASCII digits pass, so signs and decimal points are refused; with two digits, "07" gives
    // 7 and "007" is too long.
    static const QRegularExpression whole(QStringLiteral("^[0-9]+$"));
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > digits || !whole.match(t).hasMatch()) return std::nullopt;
    return t.toInt();
}

// Null when a part does not parse; parts that parse but make no real day, such as month 13 or 31
// April, give an invalid date, so isValid covers both.
QDate dayOf(const InvestDayChoice& c) {
    const std::optional<int> y = fourDigitYear(c.year), m = number(c.month, 2), d = number(c.day, 2);
    return y && m && d ? QDate(*y, *m, *d) : QDate();
}

}  // namespace

WindowSubject InvestDayChoice::subject() const {
    return {kInvestDaySubject, account,
            {{QStringLiteral("year"), year}, {QStringLiteral("month"), month}, {QStringLiteral("day"), day},
             {QStringLiteral("grouping"), int(grouping)}}};
}

InvestDayChoice InvestDayChoice::fromSubject(const WindowSubject& s) {
    InvestDayChoice c;
    c.year = s.value(QStringLiteral("year")).toString();
    c.month = s.value(QStringLiteral("month")).toString();
    c.day = s.value(QStringLiteral("day")).toString();
    // Clamped so an out-of-range stored integer becomes Type or Third; an absent value reads as 0,
    // which is Type.
    c.grouping = Grouping(std::clamp(s.value(QStringLiteral("grouping")).toInt(), 0, 2));
    c.account = s.key;
    return c;
}

// The order matters: empty fields are reported before a malformed year, and a month like "13"
// passes every test up to the calendar message.
Outcome InvestOnDay::check(const InvestDayChoice& c) {
    if (c.year.trimmed().isEmpty()) return Outcome::refused(kInvestYearMissing, QStringLiteral("SCYEAR"));
    if (c.month.trimmed().isEmpty()) return Outcome::refused(kInvestMonthMissing, QStringLiteral("SCMONTH"));
    if (c.day.trimmed().isEmpty()) return Outcome::refused(kInvestDayMissing, QStringLiteral("SCDAY"));
    if (!fourDigitYear(c.year)) return Outcome::refused(kReportYear, QStringLiteral("SCYEAR"));
    if (!dayOf(c).isValid())
        return Outcome::refused(QStringLiteral("There is no day %1/%2/%3 on the calendar. Enter the month as 1 to 12 and a day of that month.")
                                    .arg(c.year.trimmed(), c.month.trimmed(), c.day.trimmed()),
                                QStringLiteral("SCDAY"));
    return Outcome::done();
}

QStringList InvestOnDay::accountNumbers() { return investAccountNumbers(m_db); }

// An unopened database and a failed query both give an empty list, the same as a user without
// accounts.
QStringList investAccountNumbers(InquiryConnection& connection) {
    namespace V = col::InvestAccounts;
    QStringList out;
    Database* db = connection.get();
    if (!db) return out;
    const TableDef& t = Schema::table(V::kTable);
    try {
        Statement st = db->prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY %4, %5, %1")
                                       .arg(c(t, V::VAACCOUNT), tableSql(t), c(t, V::VAUSER), c(t, V::VABOOKID), c(t, V::VACOMPANY)));
        st.bindAll({connection.user()});
        while (st.step()) out << st.text(0);
    } catch (const DbError&) {
        // An empty list: the window says there is no account to choose.
    }
    return out;
}

std::vector<GridColumn> InvestOnDay::holdingColumns(bool oneAccount) {
    // A local copy, so unhiding the fraction does not touch the history window's own grid.
    std::vector<GridColumn> columns = InvestHistoryRules::view().grid;
    // In one account the fraction a price was entered in shows too.
    if (oneAccount)
        for (GridColumn& c : columns)
            if (c.column == H::VHFRACTION) c.hidden = false;
    return columns;
}

Outcome InvestOnDay::compute(const InvestDayChoice& choice) {
    if (const Outcome o = check(choice); !o.ok) return o;
    Database* db = m_db.get();
    // No text and no channel when the database does not open.
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};
    m_choice = choice;
    const bool oneAccount = !choice.account.isEmpty();
    const QString key = yearMonthDayKey(dayOf(choice));
    const TableDef& live = Schema::table(H::kTable);
    const TableDef& archive = Schema::table(col::InvestHistArch::kTable);

    const std::vector<GridColumn> columns = holdingColumns(oneAccount);
    QStringList names;
    for (const GridColumn& gc : columns) names << gc.column;
    // The latest row of each holding is found from the keys alone (account, name, day and row, which an
    // index holds), then only those rows are read whole: the latest day, a live row before an archived one
    // of the same day, and of one table the row recorded last.
    const auto keys = [&](const TableDef& t, int fromArchive) {
        // Rows carry fromArchive (0 live, 1 archive) with their ROWID, since ROWIDs of the two
        // tables can coincide and only the pair names one row. The placeholders are the user, the
        // day key, and the account in one account.
        return QStringLiteral("SELECT %1 AS account, %2 AS name, %3 AS day, %4 AS fromArchive, ROWID AS recorded FROM %5 WHERE %6 = ? AND %3 <= ?%7")
            .arg(c(t, H::VHACCOUNT), c(t, H::VHNAME), c(t, H::VHYRMNTHDY), QString::number(fromArchive), tableSql(t), c(t, H::VHUSER),
                 oneAccount ? QStringLiteral(" AND %1 = ?").arg(c(t, H::VHACCOUNT)) : QString());
    };
    // The fromArchive test keeps a live ROWID from matching an archived row of the same number.
    const auto whole = [&](const TableDef& t, int fromArchive) {
        QStringList cols;
        for (const QString& n : names) cols << c(t, n);
        return QStringLiteral("SELECT %1 FROM %2 WHERE ROWID IN (SELECT recorded FROM latest WHERE fromArchive = %3)")
            .arg(cols.join(QStringLiteral(", ")), tableSql(t), QString::number(fromArchive));
    };
    // Third orders by amount only in one account; over all accounts it groups by account, as the
    // group expression maps Third to the account column.
    const bool byAmount = oneAccount && choice.grouping == InvestDayChoice::Grouping::Third;
    const QString group = live.quoted(choice.grouping == InvestDayChoice::Grouping::Type   ? H::VHTYPE
                                      : choice.grouping == InvestDayChoice::Grouping::Name ? H::VHNAME
                                                                                           : H::VHACCOUNT);
    const QString amount = live.quoted(H::VHAMOUNT);
    QStringList quotedNames;
    for (const QString& n : names) quotedNames << live.quoted(n);
    // Each row comes with its group's sum and the whole's, summed by the database. Values carry fractions
    // of a cent (shares times price): each sum is rounded to the cent once, at its end, as the account's
    // balance is, so that the whole equals the balances.
    const QString sql =
        QStringLiteral("WITH dated AS (%1 UNION ALL %2), "
                       "latest AS (SELECT fromArchive, recorded FROM (SELECT fromArchive, recorded, ROW_NUMBER() OVER "
                       "(PARTITION BY account, name ORDER BY day DESC, fromArchive, recorded DESC) AS nth FROM dated) WHERE nth = 1), "
                       "held AS (%3 UNION ALL %4) "
                       "SELECT %5, IFNULL(%6, ''), CAST(ROUND(SUM(%7) OVER (PARTITION BY IFNULL(%6, '')) * 100) AS INTEGER), "
                       "CAST(ROUND(IFNULL(SUM(%7) OVER (), 0) * 100) AS INTEGER) FROM held ORDER BY %8, %9, %10")
            .arg(keys(live, 0), keys(archive, 1), whole(live, 0), whole(archive, 1), quotedNames.join(QStringLiteral(", ")), group, amount,
                 byAmount ? amount : QStringLiteral("IFNULL(%1, '')").arg(group))
            .arg(live.quoted(H::VHACCOUNT), live.quoted(H::VHNAME));
    // These are the key branches' placeholders, live then archive, so doubling gives 4 or 6
    // values; the SQL has no other placeholders. Its %1–%8 are filled by the first arg call and %9
    // and %10 by the second; rows come ordered by group text or by amount, then account, then
    // name.
    QVariantList params{m_db.user(), key};
    if (oneAccount) params << choice.account;
    params += params;

    GridRows holdings{columns, {}};
    std::vector<std::pair<QString, qint64>> sums;
    qint64 total = 0;
    try {
        Statement rows = db->prepare(sql);
        rows.bindAll(params);
        const int n = int(names.size());
        // Each row has the n shown columns, then the group text, the group's cents and the whole's
        // cents; total therefore ends as the whole's cents, or 0 with no rows.
        while (rows.step()) {
            std::vector<QVariant> row;
            row.reserve(size_t(n));
            for (int i = 0; i < n; ++i) row.push_back(rows.value(i));
            holdings.rows.push_back(std::move(row));
            // The groups in their order (one group in an account's holdings by value).
            const QString g = rows.text(n);
            // sums stays sorted by QString order of the group text, and a group is added on its
            // first row only, since all its rows carry the same windowed sum.
            const auto at = std::lower_bound(sums.begin(), sums.end(), g, [](const auto& s, const QString& x) { return s.first < x; });
            if (at == sums.end() || at->first != g) sums.insert(at, {g, rows.int64(n + 1)});
            total = rows.int64(n + 2);
        }
    } catch (const DbError& e) {
        return Outcome::refusedOnStatus(inquiryReadFailure(QStringLiteral("investment history"), e.message()));
    }

    m_holdings = std::move(holdings);
    m_sums = std::move(sums);
    m_total = total;
    const QString heading = choice.grouping == InvestDayChoice::Grouping::Type   ? QStringLiteral("Type")
                            : choice.grouping == InvestDayChoice::Grouping::Name ? QStringLiteral("Investment Name")
                            : byAmount                                           ? QStringLiteral("Amount")
                                                                                 : QStringLiteral("Account");
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    m_groups = {};
    m_groups.columns = {{.header = heading, .column = QStringLiteral("Group"), .chars = 20},
                        {.header = QStringLiteral("Gross"), .column = QStringLiteral("Gross"), .align = right, .chars = 13},
                        {.header = QStringLiteral("Percent"), .column = QStringLiteral("Percent"), .align = right, .chars = 6}};
    std::vector<qint64> cents;
    for (const auto& s : m_sums) cents.push_back(s.second);
    const std::vector<qint64> shares = inquiryShares(cents);
    for (size_t i = 0; i < m_sums.size(); ++i)
        m_groups.rows.push_back({m_sums[i].first, inquiryGeneral(m_sums[i].second), shares.empty() ? QString() : inquiryGeneral(shares[i])});
    if (!m_sums.empty()) m_groups.rows.push_back({QStringLiteral("Total:"), moneyText(double(m_total) / 100.0), QString()});
    return Outcome::done();
}

QString InvestOnDay::totalText() const { return QStringLiteral("Total: ") + moneyText(double(m_total) / 100.0); }

// n below 1 counts as 1, and the colours repeat every six: n = 7 gives (7 − 1) % 6 = 0, black
// again.
quint32 InvestOnDay::sliceColour(int n) {
    static const quint32 colours[6] = {0x000000, 0xFFFFFF, 0x0000FF, 0x008000, 0xFF0000, 0xFFFF00};
    return colours[(std::max(n, 1) - 1) % 6];
}

ChartDescription InvestOnDay::chart() const {
    ChartDescription d;
    d.kind = ChartDescription::Kind::Pie;
    d.title = QStringLiteral("Investment Distribution");
    std::vector<qint64> cents;
    for (const auto& s : m_sums) cents.push_back(s.second);
    const std::vector<qint64> shares = inquiryShares(cents);
    QStringList leftOut;
    for (size_t i = 0; i < m_sums.size(); ++i) {
        const QString name = m_sums[i].first.isEmpty() ? QStringLiteral("(none)") : m_sums[i].first;
        // A group at or below zero, or every group when the whole is not above zero, goes into the
        // note instead of the pie.
        if (m_sums[i].second <= 0 || shares.empty()) {
            leftOut << name;
            continue;
        }
        // The colour follows the group's position among all groups, so a left-out group still uses
        // up its colour.
        const QString value = moneyText(double(m_sums[i].second) / 100.0);
        // The legend names each slice with its value.
        d.slices.push_back({name + QStringLiteral("  ") + value, double(m_sums[i].second), sliceColour(int(i) + 1),
                            QStringLiteral("%1: %2 (%3 %)").arg(name, value, inquiryGeneral(shares[i]))});
    }
    if (m_sums.empty())
        d.note = QStringLiteral("No investment held a value on or before this day.");
    else if (!leftOut.isEmpty())
        d.note = QStringLiteral("Not in the pie (zero or less): ") + leftOut.join(QStringLiteral(", "));
    return d;
}

}  // namespace tb
