// The income and expense inquiries on screen: a month at a glance with the year to it, and a year month by
// month with its chart. Each asks the database for its totals in one query (sums in whole cents over the
// date-key indexes) and keeps them as data; the windows show the texts and the chart described here.
#pragma once

#include "core/shell/ChartDescription.h"
#include "core/shell/GridRows.h"
#include "core/shell/Outcome.h"
#include "storage/Database.h"

#include <array>
#include <optional>

namespace tb {

class AppState;

// The user's database, opened on first use and kept while the inquiry's window is open.
class InquiryConnection {
public:
    explicit InquiryConnection(AppState& state) : m_state(state) {}
    // Nothing when the file will not open (the sign-on window has said why).
    Database* get();
    void close() { m_db.reset(); }
    const QString& user() const;

private:
    AppState& m_state;
    std::optional<Database> m_db;
};

// An amount summed in cents, in the general format ("1330", "9250.5"); never "-0".
QString inquiryGeneral(qint64 cents);
// An amount summed in cents with thousands separators and at most two decimals, the zeros that end them
// left out ("9,250.5"); "0" for nothing.
QString inquiryGrouped(qint64 cents);
// What a refused read of a table says in the status line: the figures would otherwise read as nothing spent.
QString inquiryReadFailure(const QString& what, const QString& why);
// Each group's share of the whole in hundredths of a percent, rounded so that the shares shown add up to
// exactly 100.00 (the largest remainders get the odd hundredths). Empty when the whole is not above zero.
std::vector<qint64> inquiryShares(const std::vector<qint64>& cents);

// "Quick Month Inquiry": one month's income, expenses and difference, and January to that month.
class QuickMonth final {
public:
    explicit QuickMonth(AppState& state) : m_db(state) {}

    struct Figures {
        qint64 monthIncome = 0, yearIncome = 0, monthExpense = 0, yearExpense = 0;
    };
    // Income counts at its net amount; rows marked "Exclude from Totals" count only when asked for.
    // Refused: a year that is not four digits, a month outside 1–12, a table that cannot be read.
    Outcome compute(const QString& yearText, int month, bool withExcludedIncome, bool withExcludedExpenses);
    const Figures& figures() const { return m_figures; }
    // The two column headings: "March" and "January To March".
    static QString monthHeading(int month);
    static QString yearHeading(int month);
    void close() { m_db.close(); }

private:
    InquiryConnection m_db;
    Figures m_figures;
};

// "Year Inquiry by Month": twelve months of income (gross) and expenses side by side, as a table and as
// two lines, with the year's totals.
class YearByMonth final {
public:
    explicit YearByMonth(AppState& state) : m_db(state) {}

    // The years the list offers: "1995" to "2040", then four empty entries.
    static QStringList yearChoices();
    // An empty choice is the current year. Refused: a year that is not four digits, a table that cannot be read.
    Outcome compute(const QString& yearText);

    struct Month {
        std::optional<qint64> income, expense;  // nothing: the month has no rows of that side
    };
    const std::array<Month, 12>& months() const { return m_months; }
    qint64 incomeTotal() const { return m_income; }
    qint64 expenseTotal() const { return m_expense; }
    int year() const { return m_year; }
    // "Month", "Income", "Expenses": the twelve months' names and figures.
    GridRows table() const;
    static std::vector<GridColumn> tableColumns();
    ChartDescription chart() const;
    // "Income and Expenses for 2024: 12,000 - 9,250.5 = 2,749.5"
    QString statusText() const;
    void close() { m_db.close(); }

private:
    InquiryConnection m_db;
    std::array<Month, 12> m_months{};
    qint64 m_income = 0, m_expense = 0;
    int m_year = 0;
};

}  // namespace tb
