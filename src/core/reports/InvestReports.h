// The printed investment reports: each is its selection's description, its header and its lines, produced
// from one query per list it prints, with every sum kept in cents. Quantities print as the investment
// windows show them (shares, not dollars); a date key "yyyyMMdd" prints as month/day/year.
#pragma once

#include "core/reports/MonthReport.h"

namespace tb {

// "12/31/2024" of the date key "20241231"; empty for a key that is not a day.
QString reportDayKey(const QString& key);

// The selection every investment report of a range of months shares: the hints of its years and months,
// January to this month, one order, no Detail/Summary, Cancel's hint; the captions "From Year/Month:" and
// "To Year/Month:" when `monthCaptions`. Each report adds its OK and Help hints, what there is none of, and
// its list when it has one.
ReportForm investRangeForm(const WindowLook& look, bool monthCaptions, const QString& okHint, const QString& helpHint,
                           const QString& nothingOf);

// Investment Summary Report: the investment summary (one line per investment held) with the total value;
// with "Print Sold Securities", the holdings sold out and archived follow it, each at its last archived row.
class InvestSummaryReport final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
};

// Investment Account History Report: the history rows (live and archived) of one account up to the end of
// the range ("Current Investments by Account"), or of every account within the range ("Investment History
// Report"), by account, investment and date; each account ends with its value at the end of the range (each
// of its holdings at its latest row on or before that day, counted once), the report with their sum.
class InvestAccountHistoryReport final : public MonthReport {
public:
    enum class Mode { OneAccount, AllAccounts };
    InvestAccountHistoryReport(AppState& state, Mode mode) : MonthReport(state), m_mode(mode) {}
    static const ReportForm& describe(Mode mode);
    const ReportForm& form() const override { return describe(m_mode); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    QStringList listEntries(Database& db) override;

private:
    // The rows' filter after the user (and the bound values after him): the account and the range.
    QString rangeFilter(QVariantList& params) const;
    Mode m_mode;
};

// Investment Capital Gain/Loss Report ("Investment Sold Securities Report" in its other mode): every sale and
// transfer out of the range, live and archived, by account and investment; each sale with what its shares
// cost at the holding's average cost and its gain or loss, each investment followed by its purchases and
// splits and its totals, each account and the report with the sales and the gains totalled.
class CapitalGainReport final : public MonthReport {
public:
    enum class Mode { CapitalGain, SoldSecurities };
    CapitalGainReport(AppState& state, Mode mode) : MonthReport(state), m_mode(mode) {}
    static const ReportForm& describe(Mode mode);
    const ReportForm& form() const override { return describe(m_mode); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;

private:
    Mode m_mode;
};

// Individual Investment History Report: one investment's history rows of the range (live and archived) by
// account, with the change of quantity since the holding's row before; each account ends with the shares
// held, their average cost and their cost at the end of the range.
class ProgressHistoryReport final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
    QStringList listEntries(Database& db) override;
};

// Archived Sold Security Report: the archived transactions of the range by account and investment, with a
// total per investment (in its account), per account and for the report.
class SoldArchiveReport final : public MonthReport {
public:
    using MonthReport::MonthReport;
    static const ReportForm& describe();
    const ReportForm& form() const override { return describe(); }

protected:
    ReportHeader makeHeader() const override;
    qint64 count(Database& db) override;
    bool writeDetail(Database& db, const LineSink& sink) override;
};

}  // namespace tb
