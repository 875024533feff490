// Create CSV File From Income, Expenses, and/or Investment History: the columns of the three tables to choose
// from, the list of chosen columns, and the file written from the signed-on user's rows of a range of months,
// one section per table (its column names, then its rows in the order asked for).
//
// The file follows RFC 4180 so that a spreadsheet opens it cleanly: CRLF line ends, UTF-8 without a byte-order
// mark (the first header field then starts with its quote, as strict readers expect; LibreOffice Calc reads
// UTF-8 as its import default on this desktop), every text quoted with its quotes doubled, amounts from whole
// cents with two decimals, day keys and dates as ISO dates. A text that a spreadsheet would take for a formula
// ("=", "+", "-", "@", a tab or a carriage return first) gets an apostrophe before it inside its quotes.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;
class Database;
class LongJob;
class ThreadJob;

enum class CsvSort { Number, Date, PayerPayee, Table, Account };

// What goes into the file. `columns` name "Table.COLUMN" ("Income.INAMOUNT"); a column name alone is taken
// when only one of the three tables has it ("DateCreated" is in all three and must be qualified).
struct CsvChoice {
    QString userId;
    int fromYear = 0, fromMonth = 0, toYear = 0, toMonth = 0;
    QStringList columns;
    CsvSort sort = CsvSort::Number;
};

inline const QString kCsvCreated =
    QStringLiteral("You have successfully created a text CSV File from the Tables and Fields Selected. - ");
inline const QString kCsvNoColumns =
    QStringLiteral("Select the Fields to include: click on a Field, then on the Add button.");
inline const QString kCsvYear = QStringLiteral("Enter the Year as four digits, such as 2024.");
inline const QString kCsvFromMonth = QStringLiteral("Select the first Month.");
inline const QString kCsvToMonth = QStringLiteral("Select the Final Month.");
inline const QString kCsvReversed = QStringLiteral(
    "The first Year/Month is after the final Year/Month: choose a first month on or before the final one. "
    "No file was written.");
inline const QString kCsvNoFileName = QStringLiteral("Enter the Location Path and Name of the File to contain the Data.");
inline const QString kCsvCancelled = QStringLiteral("The CSV File was not created: the export was cancelled.");
inline const QString kCsvRunning = QStringLiteral("The CSV File is being written: wait for it or Cancel it first.");
inline const QString kCsvDefaultFileName = QStringLiteral("IncExpInvFile");

// Writes the whole file at `path` or nothing (a cancel, a failure or a kill leaves no file under that name):
// the rows go to a temporary file beside it, renamed onto `path` only once every row is written.
// `step(done, count)` reports rows written of rows to write and returns false to cancel (it may be empty).
// The rows are read in one read transaction, one query per table, row by row.
Outcome writeCsvFile(Database& db, const CsvChoice& choice, const QString& path,
                     const std::function<bool(int, int)>& step);

// The window's rules.
class CsvExport final {
public:
    // The three tables the file may draw from, in the order of the file's sections.
    enum Section { Income = 0, Expenses = 1, Investments = 2 };
    static constexpr int kSections = 3;

    CsvExport(AppState& state, Asker& ask);
    ~CsvExport();
    CsvExport(const CsvExport&) = delete;
    CsvExport& operator=(const CsvExport&) = delete;

    // "January" to "December" as the month lists show them.
    static const QStringList& monthNames();
    // The table a section draws from ("Income", "Expenses", "InvestHistory").
    static QString tableOf(Section section);
    // Every column of the section's table in table order (the first is the row number, which is not offered).
    static QStringList columnsOf(Section section);

    // On show: the columns of each table the user's database can read; a table that cannot be read leaves its
    // list empty (and says so in the status line).
    Outcome load();
    const QStringList& offered(Section section) const { return m_offered[section]; }

    // Add: the chosen list becomes every ticked income column, then every ticked expense column, then every
    // ticked investment column, each in table order, as "Table.COLUMN".
    Outcome add(const QStringList& incomeTicked, const QStringList& expenseTicked, const QStringList& investTicked);
    // Delete: the entry at `row` leaves the list (nothing when no entry is selected).
    Outcome remove(int row);
    // Clear: the list is emptied.
    void clear() { m_chosen.clear(); }
    const QStringList& chosen() const { return m_chosen; }

    // The file the name typed stands for: a name without a folder goes into the data folder, ".csv" is added
    // when the name has no extension; empty for an empty name.
    QString resolvedPath(const QString& typed) const;

    // OK: the years (four digits), the months (1 to 12; 0 when none is chosen), the order and the file name as
    // the window shows them. Checked first (a refusal writes nothing), asked before an existing file is
    // replaced, then written as a long job; `finished` is told when it has ended.
    Outcome ok(const QString& fromYear, int fromMonth, const QString& toYear, int toMonth, CsvSort sort,
               const QString& fileName);
    void cancel();
    bool isRunning() const;
    LongJob* job() const;
    // What the last export did (the success text with the file's path, or why nothing was written).
    const QString& resultText() const { return m_result; }
    // The file the last OK wrote to (or tried to).
    const QString& lastPath() const { return m_lastPath; }
    std::function<void()> finished;

private:
    AppState& m_state;
    Asker& m_ask;
    QStringList m_offered[kSections];
    QStringList m_chosen;
    std::unique_ptr<ThreadJob> m_job;
    QString m_result;
    QString m_lastPath;
};

}  // namespace tb
