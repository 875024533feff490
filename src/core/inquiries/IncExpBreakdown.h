// "Income Inquiry" and "Expense Inquiry": a range of months broken down by type, payer or payee, or bank
// account — the rows themselves, the group totals with each group's share of the whole, and the pie of
// those shares. The totals are summed by the database in whole cents, one GROUP BY over the user's index of
// the chosen grouping; the rows are read a page at a time as the grid scrolls.
#pragma once

#include "core/inquiries/IncExpInquiries.h"
#include "core/shell/PagedRows.h"
#include "core/shell/WindowLook.h"
#include "core/shell/WindowSubject.h"

namespace tb {

enum class InquirySide { Income, Expense };

struct BreakdownChoice {
    enum class Grouping { Type, Person, Account };
    QString fromYear;
    int fromMonth = 1;
    QString toYear;
    int toMonth = 12;
    Grouping grouping = Grouping::Type;

    // The choice handed to the result window, and read back there.
    WindowSubject subject(InquirySide side) const;
    static BreakdownChoice fromSubject(const WindowSubject& subject);
};

inline const QString kBreakdownSubject = QStringLiteral("income or expense inquiry");

// What the selection window of one side says.
struct BreakdownForm {
    WindowLook look;
    QString fromMonthHint, toMonthHint;
    QStringList groupings;      // the three " Sort by " choices
    QStringList groupingHints;  // their hints (empty for none)
    QString okHint, helpHint;
    QString resultTitle;  // "Income Monthy Inquiry"
    QString chartTitle;   // "Income"
};

class IncExpBreakdown final {
public:
    IncExpBreakdown(AppState& state, InquirySide side);

    static const BreakdownForm& form(InquirySide side);
    InquirySide side() const { return m_side; }
    // The years and the range checked as the selection window's OK checks them: four-digit years, months
    // 1–12, the first month not after the last.
    static Outcome check(const BreakdownChoice& choice);
    // Counts the rows of the range, sums the groups and keeps the rows for the grid. Refused: a choice that
    // does not pass `check`, a table that cannot be read.
    Outcome compute(const BreakdownChoice& choice);

    // The rows of the range (incomes marked "Exclude from Totals" are not among them; expenses so marked are,
    // though never added), in the grouping's order.
    PagedRows& rows() { return m_rows; }
    // One row per group: the group, "Gross", for incomes "Net Amount", "Percent".
    const GridRows& groups() const { return m_groups; }
    qint64 totalCents() const { return m_total; }
    // "Total: 6,000.00", over the pie.
    QString totalText() const;
    // "Income Monthy Inquiry - Total: 6,000     3 / 2024  -  2 / 2025"
    QString caption() const;
    ChartDescription chart() const;
    // The colour of the pie slice of the n-th group (from 1), as 0xRRGGBB.
    static quint32 sliceColour(int n);
    // Each group's share in hundredths of a percent, rounded so that the shares shown add up to exactly
    // 100.00 (the largest remainders get the odd hundredths). Empty when the whole is not above zero.
    static std::vector<qint64> shares(const std::vector<qint64>& cents);
    void close();

private:
    struct Group {
        QString name;
        qint64 gross = 0, net = 0;
    };
    const struct BreakdownColumns& cols() const;
    QString groupColumn() const;

    AppState& m_state;
    InquirySide m_side;
    InquiryConnection m_db;
    BreakdownChoice m_choice;
    std::vector<Group> m_groupSums;
    GridRows m_groups;
    PagedRows m_rows;
    qint64 m_total = 0;
};

}  // namespace tb
