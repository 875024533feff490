// What the user's investments were worth on a day, over all his accounts or in one: for every holding
// (account and investment name) its latest history row dated on or before the day, read from the live
// history and the archive of sold holdings together — so a holding sold and archived since still counts,
// and one with rows in both counts once — then totalled by type, name or account, with each group's share
// and the pie of those shares. The rows and totals are the database's (one query each); nothing is written.
#pragma once

#include "core/inquiries/IncExpInquiries.h"
#include "core/shell/WindowSubject.h"

namespace tb {

struct InvestDayChoice {
    // Over all accounts: type, name or account; in one account the third groups nothing and orders the
    // holdings by their value.
    enum class Grouping { Type, Name, Third };
    QString year, month, day;
    Grouping grouping = Grouping::Type;
    QString account;  // empty: every account

    WindowSubject subject() const;
    static InvestDayChoice fromSubject(const WindowSubject& subject);
};

inline const QString kInvestDaySubject = QStringLiteral("investments on a day");
inline const QString kInvestYearMissing = QStringLiteral("You must Enter or Select a Year.");
inline const QString kInvestMonthMissing = QStringLiteral("You must Enter or Select a Month.");
inline const QString kInvestDayMissing = QStringLiteral("You must Enter or Select a Day.");

// The user's investment accounts, for an account list: numbers in book and company order; none when the
// table cannot be read.
QStringList investAccountNumbers(InquiryConnection& db);

class InvestOnDay final {
public:
    explicit InvestOnDay(AppState& state) : m_db(state) {}

    // The user's investment accounts, for the account list: numbers in book and company order.
    QStringList accountNumbers();
    // The year, month and day make a day of the calendar (and, in one account, an account is chosen).
    static Outcome check(const InvestDayChoice& choice);
    // Refused: a choice that does not pass `check`, a table that cannot be read.
    Outcome compute(const InvestDayChoice& choice);

    // The columns the holdings are shown in: those of the history window.
    static std::vector<GridColumn> holdingColumns(bool oneAccount);
    // One row per holding, in the grouping's order.
    const GridRows& holdings() const { return m_holdings; }
    // The group, "Gross" and "Percent" of each group, then "Total:".
    const GridRows& groups() const { return m_groups; }
    qint64 totalCents() const { return m_total; }
    QString totalText() const;  // "Total: 12,345.67"
    // "Investment Distribution": a slice per group above zero, black, white, blue, green, red, yellow and
    // again, each with its value in the legend.
    ChartDescription chart() const;
    static quint32 sliceColour(int n);  // the n-th group's (from 1), 0xRRGGBB
    void close() { m_db.close(); }

private:
    InquiryConnection m_db;
    InvestDayChoice m_choice;
    GridRows m_holdings, m_groups;
    std::vector<std::pair<QString, qint64>> m_sums;
    qint64 m_total = 0;
};

}  // namespace tb
