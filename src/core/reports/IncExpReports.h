// The five printed reports of incomes and expenses: each is its selection's description, its header and
// its lines, produced from one query per list it prints.
#pragma once

#include "core/reports/MonthReport.h"

namespace tb {

// Yearly Income and Expenses by Month: every income and expense of the range in month order, each month's
// incomes first (Detail), or each month's income and expense totals (Summary); the totals of what is not
// excluded from totals.
class YearlyReport final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    bool writeSummary(Database& db, const LineSink& sink) override;
};

// Income Transaction Report: the incomes of the range counted in totals, in one of five orders, one line
// each (with month subtotals in date order) or one total per group.
class IncomeReport final : public MonthReport {
public:
    enum Sort { ByTransaction, ByDate, ByBankAccount, ByType, ByPayer };
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    bool writeSummary(Database& db, const LineSink& sink) override;
};

// Income Detail Report: the distribution lines of the range with the check each came from, by month (Detail),
// or one total per investment (Summary).
class IncomeDetailReport final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    bool writeSummary(Database& db, const LineSink& sink) override;
};

// Income Comparison WorkSheet: each investment's distribution income in the chosen month and the three
// after it (into the next year when the month is late in the year), side by side, with column totals.
class IncomeWorksheet final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }
    // The month list's texts (as the window shows them) of the four columns from `month` (1 to 12).
    static QStringList columnNames(int month);

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    QString lastKey(int fromYear, int fromMonth, int toYear, int toMonth) const override;
};

// Expense Transaction Report: the expenses of the range in one of six orders, one line each with group
// subtotals (Detail) or one total per group (Summary); expenses excluded from totals are left out.
class ExpenseReport final : public MonthReport {
public:
    enum Sort { ByTransaction, ByDate, ByBankAccount, ByType, ByPayee, ByCard };
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    bool writeSummary(Database& db, const LineSink& sink) override;
};

}  // namespace tb
