// The CSV export: every kind of stored value as the field a spreadsheet reads back (amounts to the cent, shares
// with their digits, dates as dates, texts quoted and kept from being run as formulas), the sections and their
// orders over columns that need not be in the file, the months and the user chosen, the refusals that write
// nothing, a cancel that leaves the file as it was, and the window's rules: the list, the file name, and OK
// writing the file as a job.
#include "SignedOnUser.h"
#include "TestDb.h"
#include "core/shell/LongJob.h"
#include "core/utilities/CsvExport.h"
#include "storage/Columns.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace tb;

// Registers CsvChoice with Qt's metatype system so that QTest::addColumn<CsvChoice> and QFETCH can
// carry whole choices through the data rows of refusedWritesNothing.
Q_DECLARE_METATYPE(tb::CsvChoice)

namespace {

namespace I = col::Income;
namespace E = col::Expenses;
namespace H = col::InvestHistory;

// Gives back the marker "<no file>" when the file cannot be opened, so a file that was never
// written shows up plainly in a failed QCOMPARE instead of as an empty byte array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// Covers January to December 2004 for "bob", which takes in the January rows that insertRow writes
// by default; the sort is by transaction number unless one is given.
CsvChoice wholeYear(const QStringList& columns, CsvSort sort = CsvSort::Number) {
    return {QStringLiteral("bob"), 2004, 1, 2004, 12, columns, sort};
}

// One row of each table, in January 2004, for user "bob", with `extra` set on it.
void insertRow(tb::Database& db, const QString& table, QVariantMap extra) {
    // Any table name other than Income or Expenses falls to the investment history branch, which
    // is keyed by day rather than by month. The user is always overwritten with "bob", but the
    // period key is only filled in when missing, so a caller can move a row to another month.
    if (table == I::kTable) {
        extra.insert(I::INUSER, QStringLiteral("bob"));
        if (!extra.contains(I::INCKYRMNTH)) extra.insert(I::INCKYRMNTH, QStringLiteral("200401"));
    } else if (table == E::kTable) {
        extra.insert(E::EXUSER, QStringLiteral("bob"));
        if (!extra.contains(E::EXYRMNTH)) extra.insert(E::EXYRMNTH, QStringLiteral("200401"));
    } else {
        extra.insert(H::VHUSER, QStringLiteral("bob"));
        if (!extra.contains(H::VHYRMNTHDY)) extra.insert(H::VHYRMNTHDY, QStringLiteral("20040115"));
    }
    tbtest::TestDb::insert(db, table, extra);
}

}  // namespace

// Each slot builds its own TestDb, so rows and files from one test or data row never reach the
// next.
class TstCsvExport final : public QObject {
    Q_OBJECT
private slots:
    // Each row names a table, one of its columns, the value stored there and the exact bytes
    // expected for that field; texts come out quoted, numbers and dates bare, and nulls as an
    // empty field.
    void storedValueAsField_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QByteArray>("field");
        const QString inc = QStringLiteral("Income"), exp = QStringLiteral("Expenses"), inv = QStringLiteral("InvestHistory");
        QTest::newRow("amount, two decimals") << inc << "INAMOUNT" << QVariant(1234.5) << QByteArray("1234.50");
        QTest::newRow("negative amount") << exp << "EXAMOUNT" << QVariant(-1234.5) << QByteArray("-1234.50");
        // -0.004 rounds to zero cents and is written as 0.00, with no minus sign in front of it.
        QTest::newRow("less than half a cent below zero") << inc << "INNETAMT" << QVariant(-0.004) << QByteArray("0.00");
        // 0.1 + 0.2 is stored as 0.30000000000000004 in a double; rounded to the cent it is
        // written as 0.30.
        QTest::newRow("sum that misses the cent in binary") << inc << "INFEDWITH" << QVariant(0.1 + 0.2) << QByteArray("0.30");
        QTest::newRow("large amount, no separators") << inv << "VHAMOUNT" << QVariant(1234567890123.01) << QByteArray("1234567890123.01");
        QTest::newRow("shares keep their digits") << inv << "VHPQTY" << QVariant(12.345678) << QByteArray("12.345678");
        // Quantities drop their trailing zeros, so 68.0 becomes 68, while amounts always keep two
        // decimals.
        QTest::newRow("whole shares, no trailing zeros") << inv << "VHPQTY" << QVariant(68.0) << QByteArray("68");
        QTest::newRow("tiny quantity, no exponent") << inv << "VHPQTY" << QVariant(0.0000001) << QByteArray("0.0000001");
        QTest::newRow("huge quantity, no exponent") << inv << "VHPQTY" << QVariant(1e20) << QByteArray("100000000000000000000");
        // A price keeps all four decimals, 37.5125, where an amount would be rounded to the cent.
        QTest::newRow("price is no money") << inv << "VHPRICE" << QVariant(37.5125) << QByteArray("37.5125");
        QTest::newRow("flag set") << inc << "INTAXABLE" << QVariant(true) << QByteArray("1");
        QTest::newRow("flag clear") << exp << "EXCHKVOID" << QVariant(false) << QByteArray("0");
        // The eight-digit day key 20040115 is written as the date 2004-01-15.
        QTest::newRow("day key as date") << inv << "VHYRMNTHDY" << QVariant("20040115") << QByteArray("2004-01-15");
        QTest::newRow("date at midnight") << inc << "INDPDATE" << QVariant("2004-01-02 00:00:00") << QByteArray("2004-01-02");
        // The time is dropped only at midnight; 10:58:48 stays with its date.
        QTest::newRow("date with its time") << exp << "DateCreated" << QVariant("2004-01-02 10:58:48") << QByteArray("2004-01-02 10:58:48");
        QTest::newRow("not a date stays text") << inc << "INCHKDATE" << QVariant("soon") << QByteArray("\"soon\"");
        // The key padded with spaces is trimmed and written bare as 42; " 12a" in the next row
        // does not parse and stays quoted with its leading space.
        QTest::newRow("transaction number as a number") << exp << "EXTRAN" << QVariant("        42") << QByteArray("42");
        QTest::newRow("a number that is no number stays text") << inc << "INTRAN" << QVariant(" 12a") << QByteArray("\" 12a\"");
        // The six-digit month key is neither read as a date nor written as a number.
        QTest::newRow("month key stays text") << exp << "EXYRMNTH" << QVariant("200401") << QByteArray("\"200401\"");
        // Each embedded quote is doubled inside the quoted field, so `"hi"` becomes `""hi""`.
        QTest::newRow("comma and quotes") << inc << "INDESC" << QVariant("He said \"hi\", then left")
                                          << QByteArray("\"He said \"\"hi\"\", then left\"");
        QTest::newRow("line break kept") << exp << "EXDESC" << QVariant("first\r\nsecond") << QByteArray("\"first\r\nsecond\"");
        QTest::newRow("UTF-8") << inc << "INPAYER" << QVariant(QStringLiteral("Caf\u00e9 M\u00fcller")) << QString(QStringLiteral("\"Caf\u00e9 M\u00fcller\"")).toUtf8();
        // Text beginning with =, +, -, @, a tab or a carriage return gets an apostrophe inside its
        // quotes, so a spreadsheet shows it as text instead of evaluating it.
        QTest::newRow("formula") << inc << "INDESC" << QVariant("=SUM(A1:A9)") << QByteArray("\"'=SUM(A1:A9)\"");
        QTest::newRow("plus") << exp << "EXPAYEE" << QVariant("+1 555") << QByteArray("\"'+1 555\"");
        QTest::newRow("minus") << inv << "VHDESC" << QVariant("-2+3") << QByteArray("\"'-2+3\"");
        QTest::newRow("at") << inc << "INDESC" << QVariant("@cmd") << QByteArray("\"'@cmd\"");
        QTest::newRow("tab") << inc << "INDESC" << QVariant("\tx") << QByteArray("\"'\tx\"");
        QTest::newRow("carriage return") << inc << "INDESC" << QVariant("\rx") << QByteArray("\"'\rx\"");
        // An empty string is written as "" while a null gives an empty field, so the two can be
        // told apart when the file is read back.
        QTest::newRow("empty text") << inc << "INDESC" << QVariant(QString("")) << QByteArray("\"\"");
        QTest::newRow("null text") << inc << "INDESC" << QVariant() << QByteArray("");
        QTest::newRow("null amount") << exp << "EXAMOUNT" << QVariant() << QByteArray("");
        QTest::newRow("null date") << inc << "INDPDATE" << QVariant() << QByteArray("");
    }
    void storedValueAsField() {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QVariant, stored);
        QFETCH(QByteArray, field);
        tbtest::TestDb t;
        insertRow(t.db(), table, {{column, stored}});
        const QString path = t.path(QStringLiteral("out.csv"));
        // The field is written between two others, so that its own commas and line ends show.
        const QString before = table + (table == QStringLiteral("Income") ? ".INUSER" : table == QStringLiteral("Expenses") ? ".EXUSER" : ".VHUSER");
        // Columns are named as "Table.COLUMN", and the same column may be listed twice.
        const Outcome o = writeCsvFile(t.db(), wholeYear({before, table + u'.' + column, before}), path, {});
        QVERIFY2(o.ok, qPrintable(o.message));
        // The header uses the bare column name after the dot, quoted, and every line ends in CRLF;
        // for Income.INAMOUNT the file reads "INUSER","INAMOUNT","INUSER" then
        // "bob",1234.50,"bob".
        const QByteArray expected = "\"" + before.section(u'.', 1).toLatin1() + "\",\"" + column.toLatin1() + "\",\"" +
                                    before.section(u'.', 1).toLatin1() + "\"\r\n\"bob\"," + field + ",\"bob\"\r\n";
        QCOMPARE(readAll(path), expected);
    }

    // The rows of each section in the order asked, by columns the file does not hold; sections in the order
    // income, expenses, investments, each under its own header.
    void sectionsInTheOrderAsked_data() {
        // The sort travels as an int and is cast back to CsvSort in the test.
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("order");
        // a: number 1, March, "Zed", 50, bank B account 2; b: number 2, January, "Amy", -5, B 1; c: number 3,
        // February, "Max", 100, A 9. Investments: the account order is the company's first.
        QTest::newRow("transaction number") << int(CsvSort::Number) << "abc abc abc";
        // By date: b is January, c February and a March, which gives bca in every section.
        QTest::newRow("date") << int(CsvSort::Date) << "bca bca bca";
        QTest::newRow("payer or payee") << int(CsvSort::PayerPayee) << "bca bca bca";
        // Amounts -5, 50 and 100 give bac; sorted as text, "100" would come before "50".
        QTest::newRow("amount, as numbers") << int(CsvSort::Table) << "bac bac bac";
        // Income and expenses sort by bank and then account, so A 9, B 1, B 2 gives cba.
        // Investments have no bank set and go by company first: Amy, Max, Zed gives bca.
        QTest::newRow("bank and account") << int(CsvSort::Account) << "cba cba bca";
    }
    void sectionsInTheOrderAsked() {
        QFETCH(int, sort);
        QFETCH(QString, order);
        tbtest::TestDb t;
        struct Row {
            const char* tag;
            const char* tran;
            int month;
            const char* name;
            double amount;
            const char* bank;
            const char* account;
        };
        // Transaction numbers are padded to ten characters, the way insertRow callers elsewhere
        // store them.
        for (const Row& r : {Row{"a", "         1", 3, "Zed", 50, "B", "2"}, Row{"b", "         2", 1, "Amy", -5, "B", "1"},
                             Row{"c", "         3", 2, "Max", 100, "A", "9"}}) {
            // "20040%1" gives 200401 to 200403; it only holds for single-digit months.
            const QString ym = QStringLiteral("20040%1").arg(r.month), tag = QString::fromLatin1(r.tag);
            insertRow(t.db(), I::kTable, {{I::INTRAN, r.tran}, {I::INCKYRMNTH, ym}, {I::INPAYER, r.name}, {I::INAMOUNT, r.amount},
                                          {I::INBANK, r.bank}, {I::INBKACCNT, r.account}, {I::INDESC, tag}});
            insertRow(t.db(), E::kTable, {{E::EXTRAN, r.tran}, {E::EXYRMNTH, ym}, {E::EXPAYEE, r.name}, {E::EXAMOUNT, r.amount},
                                          {E::EXBKBANK, r.bank}, {E::EXBKACCNT, r.account}, {E::EXDESC, tag}});
            // Investment rows get day 15 of the row's month, and no bank column is set on them.
            insertRow(t.db(), H::kTable, {{H::VHTRAN, r.tran}, {H::VHYRMNTHDY, ym + QStringLiteral("15")}, {H::VHCOMPANY, r.name},
                                          {H::VHAMOUNT, r.amount}, {H::VHACCOUNT, r.account}, {H::VHDESC, tag}});
        }
        const QString path = t.path(QStringLiteral("sorted.csv"));
        // The investment column is listed first, yet the expected file puts income, then expenses,
        // then investments, each under its own one-column header.
        const Outcome o = writeCsvFile(t.db(), wholeYear({"InvestHistory.VHDESC", "Income.INDESC", "Expenses.EXDESC"}, CsvSort(sort)),
                                       path, {});
        QVERIFY2(o.ok, qPrintable(o.message));
        QByteArray expected;
        const char* headers[] = {"\"INDESC\"", "\"EXDESC\"", "\"VHDESC\""};
        const QStringList sections = order.split(u' ');
        // Builds the expected file: one header per section, then one quoted tag per row in the
        // order taken from the order string.
        for (int s = 0; s < 3; ++s) {
            expected += QByteArray(headers[s]) + "\r\n";
            for (QChar tag : sections[s]) expected += "\"" + QString(tag).toLatin1() + "\"\r\n";
        }
        QCOMPARE(readAll(path), expected);
    }

    // Only the signed-on user's rows of the months chosen, the day keys by their month.
    void monthsAndUserChosen() {
        tbtest::TestDb t;
        // December 2003 and May 2004 fall just outside February to April 2004, and February and
        // April sit right on its edges.
        for (const char* ym : {"200312", "200402", "200404", "200405"}) {
            const QString key = QString::fromLatin1(ym);
            insertRow(t.db(), I::kTable, {{I::INCKYRMNTH, key}, {I::INDESC, key}});
            insertRow(t.db(), E::kTable, {{E::EXYRMNTH, key}, {E::EXDESC, key}});
        }
        // Day keys on the last day before the period and the first day after it are left out;
        // 20040201 and 20040430 fall inside.
        for (const char* day : {"20040131", "20040201", "20040430", "20040501"})
            insertRow(t.db(), H::kTable, {{H::VHYRMNTHDY, QString::fromLatin1(day)}, {H::VHDESC, QString::fromLatin1(day)}});
        // Inserted directly rather than through insertRow, which would set the user to "bob"; the
        // row lies inside the period, so only the user filter can keep it out.
        tbtest::TestDb::insert(t.db(), I::kTable, {{I::INUSER, "alice"}, {I::INCKYRMNTH, "200403"}, {I::INDESC, "alice's"}});
        const QString path = t.path(QStringLiteral("period.csv"));
        // Unqualified column names are accepted here, since each of them exists in only one table.
        const Outcome o = writeCsvFile(t.db(), {QStringLiteral("bob"), 2004, 2, 2004, 4, {"INDESC", "EXDESC", "VHDESC"}, CsvSort::Date},
                                       path, {});
        QVERIFY2(o.ok, qPrintable(o.message));
        // On success the message is kCsvCreated followed by the path with native separators.
        QCOMPARE(o.message, kCsvCreated + QDir::toNativeSeparators(path));
        QCOMPARE(readAll(path), QByteArray("\"INDESC\"\r\n\"200402\"\r\n\"200404\"\r\n"
                                           "\"EXDESC\"\r\n\"200402\"\r\n\"200404\"\r\n"
                                           "\"VHDESC\"\r\n\"20040201\"\r\n\"20040430\"\r\n"));
    }

    // A choice that cannot be written writes nothing: a file already under the name stays as it was.
    void refusedWritesNothing_data() {
        QTest::addColumn<CsvChoice>("choice");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("message");
        const CsvChoice good = wholeYear({"INDESC"});
        CsvChoice reversed = good;
        // A from-year of 2005 comes after the to-year of 2004.
        reversed.fromYear = 2005;
        CsvChoice monthReversed = good;
        monthReversed.fromMonth = 12;
        // Within the same year, month 12 to month 11 is reversed as well and gets the same message
        // as reversed years.
        monthReversed.toMonth = 11;
        CsvChoice shortYear = good;
        // A three-digit year, 204, is refused with kCsvYear rather than treated as a reversed
        // period.
        shortYear.toYear = 204;
        CsvChoice none = good;
        none.columns.clear();
        CsvChoice unknown = good;
        // The qualifier names Income but the column is an Expenses column; the message repeats the
        // name exactly as it was given.
        unknown.columns = QStringList{"Income.EXDESC"};
        CsvChoice ambiguous = good;
        // DateCreated exists in more than one table, so the bare name is refused as ambiguous.
        ambiguous.columns = QStringList{"DateCreated"};
        QTest::newRow("period reversed") << reversed << "out.csv" << kCsvReversed;
        QTest::newRow("months reversed") << monthReversed << "out.csv" << kCsvReversed;
        QTest::newRow("three-digit year") << shortYear << "out.csv" << kCsvYear;
        QTest::newRow("no columns") << none << "out.csv" << kCsvNoColumns;
        QTest::newRow("column of another table")
            << unknown << "out.csv"
            << "The Field Income.EXDESC is not in the Income, Expenses or Investment History tables: no file was written.";
        QTest::newRow("name in every table") << ambiguous << "out.csv"
                                             << "The Field DateCreated is in more than one table: name it with its table, "
                                                "such as Income.DateCreated. No file was written.";
        // The %1 is filled with the test folder in native separators when the message is compared.
        QTest::newRow("folder missing") << good << "missing/out.csv" << "The Folder %1/missing does not exist: no file was written.";
    }
    void refusedWritesNothing() {
        QFETCH(CsvChoice, choice);
        QFETCH(QString, fileName);
        QFETCH(QString, message);
        tbtest::TestDb t;
        insertRow(t.db(), I::kTable, {{I::INDESC, "x"}});
        const QString path = t.path(fileName);
        // Removes the target first, so any file found under that name afterwards could only have
        // come from the write.
        QFile::remove(path);
        // For most rows kept is the same file as path; it is filled with "earlier" so that any
        // truncation or replacement by a refused write would show.
        const QString kept = t.path(QStringLiteral("out.csv"));
        {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        const Outcome o = writeCsvFile(t.db(), choice, path, {});
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message.contains(QStringLiteral("%1")) ? message.arg(QDir::toNativeSeparators(t.folder())) : message);
        QCOMPARE(readAll(kept), QByteArray("earlier"));
        // Lists only files whose names contain "out", so a partial or temporary file left next to
        // out.csv would fail the comparison.
        QCOMPARE(QDir(t.folder()).entryList(QDir::Files).filter(QStringLiteral("out")), QStringList{QStringLiteral("out.csv")});
    }

    // A cancel part way leaves the file under the name as it was, and nothing beside it.
    void cancelledLeavesTheFileAsItWas() {
        tbtest::TestDb t;
        // The 2500 inserts run in one transaction, which keeps the setup fast.
        t.db().exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 2500; ++i) insertRow(t.db(), E::kTable, {{E::EXTRAN, QString::number(i).rightJustified(10)}, {E::EXAMOUNT, i}});
        t.db().exec(QStringLiteral("COMMIT"));
        const QString path = t.path(QStringLiteral("out.csv"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("earlier");
        }
        QList<QPair<int, int>> steps;
        // The callback receives rows done and the total; it returns true while fewer than 1000
        // rows are done, so the call at 0 goes on and the call at 1000 stops the write.
        const Outcome o = writeCsvFile(t.db(), wholeYear({"EXTRAN", "EXAMOUNT"}), path, [&steps](int done, int count) {
            steps.append({done, count});
            return done < 1000;
        });
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kCsvCancelled);
        // Exactly two steps are recorded, at 0 and at 1000, so no progress call came between them
        // and none came after the cancel.
        QCOMPARE(steps, (QList<QPair<int, int>>{{0, 2500}, {1000, 2500}}));
        QCOMPARE(readAll(path), QByteArray("earlier"));
        QCOMPARE(QDir(t.folder()).entryList(QDir::Files).filter(QStringLiteral("out")), QStringList{QStringLiteral("out.csv")});

        // Not cancelled: every row, and the last step says all were written.
        steps.clear();
        // The same target is written again without a cancel; it replaces the "earlier" left by the
        // cancelled run.
        QVERIFY(writeCsvFile(t.db(), wholeYear({"EXTRAN"}), path, [&steps](int done, int count) {
                    steps.append({done, count});
                    return true;
                }).ok);
        QCOMPARE(steps.last(), (QPair<int, int>{2500, 2500}));
        // 2501 line ends: one header line and 2500 rows.
        QCOMPARE(readAll(path).count("\r\n"), 2501);
    }

    // Add keeps table order and the order of the sections, whatever order the fields were ticked in.
    void listOfFields() {
        // SignedOnUser supplies the state and the ask used by CsvExport; load must succeed before
        // the offered lists are read.
        tbtest::SignedOnUser f;
        CsvExport r(f.state, f.ask);
        QVERIFY(r.load().ok);
        // For income, the full column list of the table is offered.
        QCOMPARE(r.offered(CsvExport::Income), CsvExport::columnsOf(CsvExport::Income));
        QCOMPARE(r.offered(CsvExport::Investments).first(), QStringLiteral("ID"));
        // add takes one list per section. The ticked fields come back in table column order, each
        // prefixed with its table name; the ID ticked for income does not appear among them.
        QVERIFY(r.add({"INAMOUNT", "ID", "INTRAN"}, {"DateCreated"}, {"VHPQTY", "VHNAME"}).ok);
        QCOMPARE(r.chosen(), (QStringList{"Income.INTRAN", "Income.INAMOUNT", "Expenses.DateCreated", "InvestHistory.VHNAME",
                                          "InvestHistory.VHPQTY"}));
        // Index 2 is Expenses.DateCreated; removing it leaves four fields, and a negative index is
        // refused.
        QVERIFY(r.remove(2).ok);
        QCOMPARE(r.chosen().size(), 4);
        QVERIFY(!r.remove(-1).ok);
        // A later add replaces the whole choice instead of appending to it: only Income.INDESC is
        // left afterwards.
        QVERIFY(r.add({"INDESC"}, {}, {}).ok);
        QCOMPARE(r.chosen(), QStringList{"Income.INDESC"});
        r.clear();
        QVERIFY(r.chosen().isEmpty());
    }

    void fileNames_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("resolved");  // %1: the data folder
        // A bare name gets .csv appended and is placed in the data folder.
        QTest::newRow("name alone") << "IncExpInvFile" << "%1/IncExpInvFile.csv";
        // Surrounding spaces are trimmed, and an extension that is already there is kept.
        QTest::newRow("extension kept") << "  data.txt " << "%1/data.txt";
        QTest::newRow("folder in the data folder") << "sub/out" << "%1/sub/out.csv";
        QTest::newRow("full path") << "/tmp/x/y.csv" << "/tmp/x/y.csv";
        // Blank input resolves to an empty path.
        QTest::newRow("nothing") << "  " << "";
    }
    void fileNames() {
        QFETCH(QString, typed);
        QFETCH(QString, resolved);
        tbtest::SignedOnUser f;
        CsvExport r(f.state, f.ask);
        // %1 stands for ROOTPATH after QDir::cleanPath.
        QCOMPARE(r.resolvedPath(typed), resolved.contains(QStringLiteral("%1")) ? resolved.arg(QDir::cleanPath(f.state.ROOTPATH)) : resolved);
    }

    // OK writes the file as a job on a connection of its own and tells where; an existing file is asked about.
    void okWritesAsAJob() {
        tbtest::SignedOnUser f;
        // Seeds one income row of 12.5 and moves it to March 2024, so that it falls inside the
        // periods asked for below.
        f.seed.income({.amount = 12.5});
        f.db.run(QStringLiteral("UPDATE Income SET INCKYRMNTH = '202403'"));
        CsvExport r(f.state, f.ask);
        QVERIFY(r.load().ok);
        QVERIFY(r.add({"INAMOUNT"}, {}, {}).ok);

        // Month 5 to month 4 of the same year is refused with kCsvReversed, and no job is started.
        const Outcome reversed = r.ok("2024", 5, "2024", 4, CsvSort::Number, kCsvDefaultFileName);
        QVERIFY(!reversed.ok);
        QCOMPARE(reversed.message, kCsvReversed);
        // A two-digit year is refused, and the outcome puts the focus on SCFRYEAR.
        QCOMPARE(r.ok("24", 1, "2024", 4, CsvSort::Number, kCsvDefaultFileName).focus, QStringLiteral("SCFRYEAR"));
        QVERIFY(!r.isRunning());

        const QString path = QDir::cleanPath(f.state.ROOTPATH) + QStringLiteral("/IncExpInvFile.csv");
        QVERIFY(r.ok("2024", 1, "2024", 12, CsvSort::Number, kCsvDefaultFileName).ok);
        QVERIFY(r.isRunning());
        // Waits up to ten seconds for the job's finished signal while the event loop runs.
        QSignalSpy finished(r.job(), &LongJob::finished);
        QVERIFY(finished.wait(10000));
        // The result is shown once through the ask and also kept as resultText.
        QCOMPARE(f.ask.shown, QStringList{kCsvCreated + QDir::toNativeSeparators(path)});
        QCOMPARE(r.resultText(), kCsvCreated + QDir::toNativeSeparators(path));
        QCOMPARE(readAll(path), QByteArray("\"INAMOUNT\"\r\n12.50\r\n"));

        // Asked before the file is replaced; No leaves it.
        f.ask.shown.clear();
        // Replaces the written file with one holding "mine"; ok still succeeds, but it only asks.
        QFile::remove(path);
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("mine");
        old.close();
        QVERIFY(r.ok("2024", 1, "2024", 12, CsvSort::Number, kCsvDefaultFileName).ok);
        QCOMPARE(f.ask.shown.size(), 1);
        QVERIFY(f.ask.shown.first().startsWith(QStringLiteral("The File ")));
        // With the ask's answer, no job starts and the file keeps "mine".
        QVERIFY(!r.isRunning());
        QCOMPARE(readAll(path), QByteArray("mine"));
    }
};

QTEST_GUILESS_MAIN(TstCsvExport)
#include "tst_csvexport.moc"
