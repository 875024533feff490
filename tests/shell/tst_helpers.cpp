// Text searches, transaction numbers, pictures, money comparison, user IDs and bound filters.
#include "Seed.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/TextHelpers.h"
#include "core/shell/TypedInput.h"
#include "core/shell/UserIdRules.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QtTest>

using namespace tb;

// Each helper is checked through data-driven rows, with locales given explicitly where separators
// matter.
class TstHelpers : public QObject {
    Q_OBJECT
private slots:
    // InStr counts positions from 1 and returns 0 when nothing is found; in "abab" searched from
    // 2, "ab" is found at 3.
    void inStr_data() {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("expected");
        QTest::newRow("comma from 1") << 1 << "abc,def" << "," << 4;
        QTest::newRow("comma from 5") << 5 << "abc,def" << "," << 0;
        QTest::newRow("start on match") << 4 << "abc,def" << "," << 4;
        // Starting at 8 in a 7-character text finds nothing and gives 0.
        QTest::newRow("start beyond end") << 8 << "abc,def" << "c" << 0;
        QTest::newRow("case sensitive") << 1 << "abc" << "B" << 0;
        QTest::newRow("multi-char") << 2 << "abab" << "ab" << 3;
        QTest::newRow("empty text") << 1 << "" << "a" << 0;
    }
    void inStr() {
        QFETCH(int, start);
        QFETCH(QString, text);
        QFETCH(QString, what);
        QFETCH(int, expected);
        QCOMPARE(InStr(start, text, what), expected);
    }

    // InStrRev gives the 1-based position of the last match, but -1 rather than 0 when there is
    // none: in C:\A\B.mdb the second backslash is character 5.
    void inStrRev_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ch");
        QTest::addColumn<int>("expected");
        QTest::newRow("no backslash") << "/home/a.mdb" << "\\" << -1;
        QTest::newRow("last backslash") << "C:\\A\\B.mdb" << "\\" << 5;
        QTest::newRow("empty") << "" << "/" << -1;
        QTest::newRow("slash path") << "/data/bob/Tallybrook.mdb" << "/" << 10;
    }
    void inStrRev() {
        QFETCH(QString, text);
        QFETCH(QString, ch);
        QFETCH(int, expected);
        QCOMPARE(InStrRev(text, ch.at(0)), expected);
    }

    // RPad pads on the left with blanks to 10 characters: "123" gets seven blanks.
    void rpad_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("three digits") << "123" << "       123";
        // A text longer than 10 characters is returned whole, never cut.
        QTest::newRow("eleven digits unchanged") << "12345678901" << "12345678901";
        QTest::newRow("ten digits") << "1234567890" << "1234567890";
        QTest::newRow("leading blank kept short") << " 12" << "       12";
        QTest::newRow("seven") << "7" << "         7";
    }
    void rpad() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(RPad(in), out);
    }
    // Padding to one width makes plain text sorting give numeric order, here 2, 9, 10, 11, 100.
    void rpadSortsNumerically() {
        QStringList nums;
        for (int n : {11, 9, 10, 2, 100}) nums << RPad(QString::number(n));
        nums.sort();
        QCOMPARE(nums, (QStringList{RPad("2"), RPad("9"), RPad("10"), RPad("11"), RPad("100")}));
    }

    // In a picture, # is an optional digit, 0 a required one, commas group thousands, and a
    // trailing minus places the sign last.
    void picture_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << 1234567.891 << "###,###,###,###.##" << "1,234,567.89";
        QTest::newRow("optional decimals dropped") << 1234.5 << "###,###,###,###.##" << "1,234.5";
        // With only optional digits, zero prints as an empty string, and 0.5 prints as ".5" in the
        // next row.
        QTest::newRow("zero with only #") << 0.0 << "###,###,###,###.##" << "";
        QTest::newRow("fraction only") << 0.5 << "###,###,###,###.##" << ".5";
        QTest::newRow("dollar fixed") << 1234.5 << "$###,###,##0.00" << "$1,234.50";
        QTest::newRow("dollar zero") << 0.0 << "$###,###,##0.00" << "$0.00";
        QTest::newRow("negative") << -1234.5 << "###,###,##0.00" << "-1,234.50";
        QTest::newRow("no minus zero") << -0.004 << "###,###,##0.00" << "0.00";
        // 0.1 + 0.2 is stored slightly above 0.3 and still rounds to "0.30".
        QTest::newRow("accumulated error") << 0.1 + 0.2 << "0.00" << "0.30";
        QTest::newRow("trailing minus") << -5.0 << "$###,###,##0.00-" << "$5.00-";
        QTest::newRow("trailing minus positive") << 5.0 << "$###,###,##0.00-" << "$5.00";
        // 42.6 under the picture "0" rounds up to 43.
        QTest::newRow("integer") << 42.6 << "0" << "43";
        QTest::newRow("one decimal") << 3.14159 << "0.0" << "3.1";
    }
    void picture() {
        QFETCH(double, value);
        QFETCH(QString, picture);
        QFETCH(QString, expected);
        QCOMPARE(formatPicture(value, picture, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    }
    // The German locale swaps the grouping and decimal marks.
    void pictureFollowsLocale() {
        QCOMPARE(formatPicture(1234.5, "###,###,##0.00", QLocale(QLocale::German, QLocale::Germany)),
                 QString("1.234,50"));
    }

    // Every amount a window shows, in a grid, a field, a label or a total, is in one format.
    void moneyText_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("grouped") << 5000.0 << "5,000.00";
        QTest::newRow("one decimal completed") << 16288.6 << "16,288.60";
        QTest::newRow("negative grouped") << -1000.0 << "-1,000.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        // -0.004 rounds to zero cents and prints without a minus sign.
        QTest::newRow("never minus zero") << -0.004 << "0.00";
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << "0.30";
        QTest::newRow("largest") << 999999999.99 << "999,999,999.99";
    }
    void moneyText() {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(tb::moneyText(amount, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    }

    // What a field shows is taken back as typed: the separators it shows are accepted.
    void shownAmountsAreReadBack_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("thousands") << 5000.0;
        QTest::newRow("millions with cents") << 1234567.89;
        QTest::newRow("small") << 0.07;
        QTest::newRow("zero") << 0.0;
    }
    void shownAmountsAreReadBack() {
        QFETCH(double, amount);
        // moneyText and TypedInput::amount both use the default locale here, so the separators
        // written are the ones read.
        const QString shown = tb::moneyText(amount);
        double read = -1;
        QString message;
        // The three texts are the messages for unreadable, negative and oversized input; a failure
        // prints the message that was chosen.
        QVERIFY2(TypedInput::amount(shown, {"not a number", "negative", "too large"}, read, message), qPrintable(message));
        QVERIFY2(moneyEqual(read, amount), qPrintable(shown));
    }

    // A price keeps its cents and the fractions of a cent it has, never cut to a whole number.
    void priceText_data() {
        // A price keeps at least two decimals and up to six, and drops trailing zeros beyond the
        // second.
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 20.0 << "20.00";
        QTest::newRow("cents") << 20.5 << "20.50";
        QTest::newRow("fraction of a cent") << 20.125 << "20.125";
        QTest::newRow("grouped") << 1234.5678 << "1,234.5678";
        // 0.12345678 rounds at the sixth decimal to 0.123457.
        QTest::newRow("six decimals at most") << 0.12345678 << "0.123457";
    }
    void priceText() {
        QFETCH(double, price);
        QFETCH(QString, expected);
        QCOMPARE(tb::priceText(price, QLocale(QLocale::English, QLocale::UnitedStates)), expected);
    }

    // A thousand additions of 0.1 drift away from 100.0, yet the money comparisons, which round to
    // whole cents, treat the sum as 100.
    void moneyComparesToTheCent() {
        double sum = 0;
        for (int i = 0; i < 1000; ++i) sum += 0.1;
        QVERIFY(sum != 100.0);
        QVERIFY(moneyEqual(sum, 100.0));
        QVERIFY(moneyIsZero(sum - 100.0));
        QVERIFY(moneyLess(99.99, 100.0));
        // 100.004 rounds to 10,000 cents, the same as 100.0, so it is not less.
        QVERIFY(!moneyLess(100.004, 100.0));
        // Half a cent rounds away from zero, so -0.005 becomes -1 cent.
        QCOMPARE(toCents(-0.005), qint64(-1));
    }

    // Blanks and quotes are allowed; path separators, dot names and control characters are not.
    void userIds_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("plain") << "bob" << true;
        QTest::newRow("quote") << "O'Brien" << true;
        QTest::newRow("blanks around") << " bob " << true;
        QTest::newRow("blank inside") << "Mary Ann" << true;
        QTest::newRow("slash") << "a/b" << false;
        QTest::newRow("backslash") << "a\\b" << false;
        QTest::newRow("dot dot") << ".." << false;
        // " .. " is refused as well, so the blanks around an ID do not get a dot name past the
        // check.
        QTest::newRow("dot dot blanks") << " .. " << false;
        QTest::newRow("dot") << "." << false;
        QTest::newRow("newline") << "bob\n" << false;
        QTest::newRow("nul") << QString("bo") + QChar(0) + "b" << false;
        QTest::newRow("tab") << "a\tb" << false;
    }
    void userIds() {
        QFETCH(QString, id);
        QFETCH(bool, allowed);
        // An empty problem text means the ID is allowed.
        QCOMPARE(userIdProblem(id).isEmpty(), allowed);
    }

    void quotedUserFiltersBindValues() {
        // A user ID with quotes and SQL in it is only ever a value.
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        const QString evil = "O'Brien' OR '1'='1";
        // Both seeded accounts are stored under the quoted ID unless the account names another
        // user, as account 2 does.
        tbtest::Seed seed{db, evil};
        seed.bankAccount({.account = "1"});
        seed.bankAccount({.account = "2", .user = "other"});
        TableCursor c(db, "BankAccounts");
        // Matching exactly one row shows that the whole quoted text is compared as a value.
        c.open({{"BKUSER", FilterOp::Eq, evil}}, "BKUSER;BKACCNT");
        QCOMPARE(c.count(), 1);
        QCOMPARE(c.text("BKACCNT"), QString("1"));
        // The text before the first quote matches no row.
        c.open({{"BKUSER", FilterOp::Eq, "O'Brien"}}, "BKUSER;BKACCNT");
        QCOMPARE(c.count(), 0);
    }

    void passwordHashes() {
        const QString h = hashPassword("s3cret");
        QVERIFY(isPasswordHash(h));
        QVERIFY(!h.contains("s3cret"));
        QVERIFY(verifyPassword(h, "s3cret"));
        QVERIFY(!verifyPassword(h, "s3cret "));
        // Two hashes of one password differ, yet each verifies it.
        QVERIFY(hashPassword("s3cret") != h);  // salted
        // A row written before hashing holds the password itself: it still verifies, and is hashed on write.
        QVERIFY(verifyPassword("plain", "plain"));
        // A stored plain password is compared exactly, so case counts.
        QVERIFY(!verifyPassword("plain", "Plain"));
        const QString rewritten = passwordForWrite("plain");
        QVERIFY(isPasswordHash(rewritten));
        QVERIFY(verifyPassword(rewritten, "plain"));
        // A value that is already a hash is written back unchanged.
        QCOMPARE(passwordForWrite(h), h);
    }

    // Stored date-times are year, month and day joined by dashes, a blank, then 24-hour time,
    // every field zero-padded; the keys drop the separators.
    void storedDatesAndKeys() {
        const QDateTime dt(QDate(2025, 1, 5), QTime(13, 4, 5));
        QCOMPARE(toStoredDateTime(dt), QString("2025-01-05 13:04:05"));
        QCOMPARE(fromStoredDateTime("2025-01-05 13:04:05"), dt);
        QCOMPARE(yearMonthKey(QDate(2025, 1, 5)), QString("202501"));
        QCOMPARE(yearMonthKey(QDate(2024, 12, 31)), QString("202412"));
        QCOMPARE(yearMonthDayKey(QDate(2024, 3, 7)), QString("20240307"));
    }

    // parseNumber reads the grouping and decimal marks of the given locale and clears ok for
    // trailing letters or an empty text.
    void parsesRegionalNumbers() {
        bool ok = false;
        QCOMPARE(parseNumber("1,234.50", &ok, QLocale(QLocale::English, QLocale::UnitedStates)), 1234.5);
        QVERIFY(ok);
        QCOMPARE(parseNumber("1.234,50", &ok, QLocale(QLocale::German, QLocale::Germany)), 1234.5);
        QVERIFY(ok);
        parseNumber("12abc", &ok, QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!ok);
        parseNumber("", &ok);
        QVERIFY(!ok);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstHelpers)
#include "tst_helpers.moc"
