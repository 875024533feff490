// A report of a range of months: what its selection window offers (the description), how a choice of
// years, months, order and form is checked, and the report's lines produced from the user's database with
// one query per report (or per list it merges), straight into whoever prints them. The income and expense
// reports are its five kinds; each gives its header, its count and its lines.
#pragma once

#include "core/reports/ReportPainter.h"
#include "core/shell/Outcome.h"
#include "core/shell/WindowLook.h"
#include "storage/Database.h"

#include <QStringList>

#include <functional>
#include <optional>

namespace tb {

class AppState;
class Statement;
class TableDef;

inline const QString kReportYear = QStringLiteral("Enter the Year as four digits, such as 2024.");
inline const QString kReportMonthOrder = QStringLiteral("From Year/Month cannot be after To Year/Month");
// A year typed as four digits (blanks around it allowed); nothing for letters, blanks or another length.
std::optional<int> fourDigitYear(const QString& text);
inline const QString kReportYearOrder = QStringLiteral("From Year cannot be after To Year");

// What the user chose in a report's selection window. Months are 1 to 12.
struct ReportChoice {
    QString fromYear;
    int fromMonth = 1;
    QString toYear;
    int toMonth = 12;
    int sort = 0;  // index into the form's sorts
    bool detail = true;
    QString entry;         // the text of the form's list (an account, an investment), when it has one
    bool checked = false;  // the form's check box, when it has one
};

// What a report's selection window shows: its look, the captions and hints of the year and month
// fields, the months it opens with (0 for the current month), its orders and its Detail/Summary choice.
struct ReportForm {
    WindowLook look{};
    QString intro{};  // a line of text above the fields, when not empty
    bool monthsChosen = true;  // false: no years or months (a report of what is held now)
    QString fromCaption = QStringLiteral("From Year:");
    QString fromYearHint{}, fromMonthHint{};
    bool range = true;  // false: one year and month (the four months from it)
    QString toPrefix{};  // a word before the second year, when the window has one ("To:")
    QString toCaption = QStringLiteral("To Year:");
    QString toYearHint{}, toMonthHint{};
    int firstMonth = 0, lastMonth = 0;
    QStringList months{};
    QStringList sorts{};  // the " Sort by " choices, none when the report has one order
    bool detailSummary = true;
    // A drop-down list with text entry under the months, when it has a caption: the entries are the
    // report's listEntries(); an empty text is refused with `listMissing`.
    QString listCaption{}, listHint{}, listMissing{};
    // A check box, when it has a caption.
    QString checkCaption{}, checkName{};
    QString okHint{}, cancelHint{}, helpHint{};
    QString yearOrderMessage = kReportYearOrder;
    // What there is none of when the range has nothing to print ("income or expenses").
    QString nothingOf{};
};

// "January" to "December".
const QStringList& reportMonthNames();

// The widgets a refusal puts the focus on.
inline const QString kFromYearField = QStringLiteral("FromYearEdit");
inline const QString kToYearField = QStringLiteral("ToYearEdit");
inline const QString kReportListField = QStringLiteral("ReportList");

class MonthReport {
public:
    explicit MonthReport(AppState& state);
    virtual ~MonthReport();
    MonthReport(const MonthReport&) = delete;
    MonthReport& operator=(const MonthReport&) = delete;

    virtual const ReportForm& form() const = 0;
    // The entries of the form's list, read from the user's database (none when it cannot be opened).
    QStringList entries();

    // OK: checks the years (four digits), the order of the range and the choice, opens the user's database
    // and counts what the report prints. Refused, with nothing kept, when a year is not four digits, the range
    // runs backwards, or there is nothing to print in it (the message says so). Done: header(), rowCount() and
    // produce() then serve the preview and every print of it, until the next prepare or close.
    Outcome prepare(const ReportChoice& choice);
    bool isPrepared() const { return m_db.has_value(); }
    const ReportChoice& choice() const { return m_choice; }
    // The rows (transactions or groups) the prepared report prints: the measure of its progress.
    qint64 rowCount() const { return m_rows; }
    ReportHeader header() const;
    // The prepared report's lines in order, into `sink`; false when the sink stopped it. A storage failure
    // throws DbError to the caller's guard.
    bool produce(const LineSink& sink);
    // Every line of the prepared report at once.
    std::vector<ReportLine> lines();
    void close();
    // The prepared report as a job to print, stamped by `stamp` in the font setting `fontMultiplier`; it
    // produces its lines from these rules, which must outlive it.
    ReportJob job(const ReportStamp& stamp, int fontMultiplier);

    // "January 2024 to March 2024": the range as the user reads it.
    QString rangeText() const;
    // The year-month key ("yyyyMM") of a year and month, for the range's ends.
    static QString monthKey(int year, int month);

protected:
    virtual ReportHeader makeHeader() const = 0;
    // How many rows of the prepared range the report prints.
    virtual qint64 count(Database& db) = 0;
    // The lines of the prepared form: Detail, or Summary when the user chose it.
    virtual bool writeDetail(Database& db, const LineSink& sink) = 0;
    virtual bool writeSummary(Database& db, const LineSink& sink) { return writeDetail(db, sink); }
    // The range's first and last year-month keys ("yyyyMM"); a report of one month and the three after it sets the last itself.
    virtual QString lastKey(int fromYear, int fromMonth, int toYear, int toMonth) const;
    // The entries of the form's list, in the order shown.
    virtual QStringList listEntries(Database& db) { Q_UNUSED(db); return {}; }

    const QString& user() const;
    const QString& fromKey() const { return m_from; }
    const QString& toKey() const { return m_to; }
    // The same as bounds of a day key ("yyyyMMdd"): every day of the first month on, every day of the last.
    QString fromDayKey() const { return m_from + QStringLiteral("00"); }
    QString toDayKey() const { return m_to + QStringLiteral("99"); }

private:
    // Connects and counts the rows of the checked range (empty keys for a report without months).
    Outcome prepareRange(const ReportChoice& choice, const QString& from, const QString& to);

    AppState& m_state;
    std::optional<Database> m_db;
    ReportChoice m_choice;
    QString m_from, m_to;
    qint64 m_rows = 0;
};

// Reading the user's rows for a report, with the table's own column names.
namespace reportsql {
// The quoted name of `table` itself.
QString tableSql(const TableDef& table);
// The quoted name of `column` of `table` (checked against its definition).
QString c(const TableDef& table, const QString& column);
// An amount in whole cents, nothing for an empty one: the sums of a report add exactly.
QString cents(const TableDef& table, const QString& column);
// A flag that is set (an empty flag is not).
QString isSet(const TableDef& table, const QString& column);
// A stored date as the user's short date; empty when none.
QString dateText(const QString& stored);
// Hands on the groups read by `st` (its first column the group, ordered by the column itself so that the
// engine reads it through its index; the second a sum in cents) once each to `handOn`: a group stored empty and one
// never filled in print alike, so they are one. False when `handOn` stopped.
bool eachGroup(Statement& st, const std::function<bool(const QString& group, qint64 cents)>& handOn);
// The first `n` characters.
inline QString firstChars(const QString& text, int n) { return text.left(n); }
}  // namespace reportsql

}  // namespace tb
