// How one investment and one investment account developed over a run of months, drawn as lines. The
// investment's history rows (live and archived) are listed and drawn one line per account that held it;
// the account's value is drawn on every day one of its holdings has a row: the sum of each holding's latest
// row on or before that day, summed by the database in whole cents, each holding counted once.
#pragma once

#include "core/inquiries/InvestOnDay.h"

namespace tb {

struct ProgressChoice {
    QString fromYear;
    int fromMonth = 1;
    QString toYear;
    int toMonth = 12;
    QString subject;  // the investment's name, or the account's number

    WindowSubject asSubject(const QString& kind) const;
    static ProgressChoice fromSubject(const WindowSubject& subject);
};

inline const QString kInvestProgressSubject = QStringLiteral("investment progress");
inline const QString kAccountProgressSubject = QStringLiteral("investment account progress");

// Checks the years (four digits), the months and their order, and that something is chosen.
Outcome checkProgress(const ProgressChoice& choice, const QString& nothingChosen);

// "Investment Progress Inquiry": one investment by name, across the accounts holding it.
class InvestProgress final {
public:
    explicit InvestProgress(AppState& state) : m_db(state) {}

    // The investments of the user's summary, by name, for the investment list.
    QStringList investmentNames();
    Outcome compute(const ProgressChoice& choice);
    const GridRows& rows() const { return m_rows; }
    ChartDescription chart() const { return m_chart; }
    void close() { m_db.close(); }

private:
    InquiryConnection m_db;
    GridRows m_rows;
    ChartDescription m_chart;
};

// "Investment Account Progress Inquiry": one account's value day by day.
class AccountProgress final {
public:
    explicit AccountProgress(AppState& state) : m_db(state) {}

    QStringList accountNumbers() { return investAccountNumbers(m_db); }
    Outcome compute(const ProgressChoice& choice);
    // "Date" and "Account Value", a row per day.
    const GridRows& days() const { return m_days; }
    ChartDescription chart() const { return m_chart; }
    void close() { m_db.close(); }

private:
    InquiryConnection m_db;
    GridRows m_days;
    ChartDescription m_chart;
};

}  // namespace tb
