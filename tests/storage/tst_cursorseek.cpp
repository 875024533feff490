// The table cursor over tables longer than what it holds: opened at the newest rows, a seek to the first row
// of a prefix, moves and writes around the rows read so far, reorders, and random edits that keep the order.
#include "CursorFixture.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tb;
using namespace cursortest;

class TestCursorSeek : public CursorFixture {
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // A long random run of appends, edits and deletes: after every step the view must be exactly what a
    // fresh query in the same order returns, and the row just written must be current when in view.
    // A cursor opened on its last rows: reading backwards in blocks, all at once, or when a move needs the
    // rows before; the loaded rows are always the end of the view and the current row stays the same row.
    void openAtEnd() {
        Transaction tx(db());
        for (int i = 1; i <= 300; ++i)
            m_t->insert(QStringLiteral("Expenses"), {{"EXUSER", i % 3 == 0 ? QStringLiteral("bob") : kAlice},
                                                     {"EXTRAN", QString::number(i).rightJustified(10)}});
        const TableDef& ex = Schema::table(QStringLiteral("Expenses"));
        const Filter filter{{"EXUSER", FilterOp::Eq, kAlice}};
        const QString order = QStringLiteral("EXUSER;EXTRAN");
        const QList<qint64> all = freshOrder(db(), ex, filter, order);
        QCOMPARE(all.size(), 200);
        QList<int> loads;

        TableCursor c(db(), ex);
        const auto heard = c.rowsLoaded.listen([&](TableCursor&, int added) { loads << added; });
        c.openAtEnd(filter, order, 10);
        QCOMPARE(keysOf(c), all.mid(190));
        QVERIFY(c.hasRowsBefore());
        QCOMPARE(c.position(), 9);
        QVERIFY(c.eof());
        QCOMPARE(c.text("EXTRAN").trimmed(), QStringLiteral("299"));

        QCOMPARE(c.fetchBefore(25), 25);
        QCOMPARE(keysOf(c), all.mid(165));
        QCOMPARE(c.position(), 34);  // still the last row
        QCOMPARE(loads, QList<int>{25});

        // Going up past the first loaded row reads a block before it.
        QVERIFY(c.moveTo(0));
        const qint64 top = c.rowId();
        c.prior();
        QCOMPARE(keysOf(c), all);  // fewer rows were left than a block
        QVERIFY(!c.hasRowsBefore());
        QCOMPARE(c.rowIdAt(c.position() + 1), top);
        QCOMPARE(c.fetchBefore(10), 0);

        // A move that needs the whole view reads it: first(), a row not loaded.
        c.openAtEnd(filter, order, 10);
        c.first();
        QCOMPARE(keysOf(c), all);
        QCOMPARE(c.position(), 0);
        c.openAtEnd(filter, order, 10);
        QVERIFY(c.moveToRowId(all[3]));
        QCOMPARE(c.position(), 3);
        QVERIFY(!c.locate({{"EXTRAN", QStringLiteral("3").rightJustified(10)}}));  // bob's

        // Rows added elsewhere at the end: reading back finds the view changed and reads it afresh.
        c.openAtEnd(filter, order, 10);
        QVERIFY(c.moveTo(4));
        const qint64 current = c.rowId();
        loads.clear();
        m_t->insert(QStringLiteral("Expenses"), {{"EXUSER", kAlice}, {"EXTRAN", QStringLiteral("999").rightJustified(10)}});
        c.fetchBefore(5);
        QCOMPARE(loads, QList<int>{-1});
        QCOMPARE(keysOf(c), freshOrder(db(), ex, filter, order));
        QCOMPARE(c.rowId(), current);

        // A small view is whole at once.
        c.openAtEnd({{"EXUSER", FilterOp::Eq, QStringLiteral("bob")}}, order, 100);
        QCOMPARE(c.count(), 100);
        QVERIFY(!c.hasRowsBefore());
        c.openAtEnd({{"EXUSER", FilterOp::Eq, QStringLiteral("nobody")}}, order, 10);
        QVERIFY(c.isEmpty() && !c.hasRowsBefore() && c.position() == -1);

        // Deleting every loaded row loads the rows before them.
        c.openAtEnd(filter, order, 3);
        for (int i = 0; i < 3; ++i) c.remove();
        QCOMPARE(keysOf(c), freshOrder(db(), ex, filter, order));  // a block before: here all that is left
        QCOMPARE(c.position(), c.count() - 1);

        // Refresh keeps the loaded rows and the current one.
        c.openAtEnd(filter, order, 10);
        QVERIFY(c.moveTo(7));
        const qint64 seventh = c.rowId();
        c.refresh();
        QCOMPARE(c.count(), 10);
        QCOMPARE(c.rowId(), seventh);
    }

    // The windows' searches: the first row, in the order in force, whose column begins with the text,
    // letter case respected; a cursor opened at its end reads the rows around that row only.
    void locatePrefix_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("found");
        QTest::addColumn<bool>("windowed");  // opened at its end in number order, then reordered
        const QString number = "EXUSER;EXTRAN", date = "EXUSER;EXYRMNTH", payee = "EXUSER;EXPAYEE;EXYRMNTH",
                      bank = "EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO";
        QTest::newRow("number: the very first row") << number << "EXTRAN" << "         1" << true << true;
        QTest::newRow("number: the very last row") << number << "EXTRAN" << "      1199" << true << true;
        QTest::newRow("number: ten rows begin so") << number << "EXTRAN" << "       11" << true << true;
        QTest::newRow("number: another user's") << number << "EXTRAN" << "      1200" << false << true;
        QTest::newRow("number: none") << number << "EXTRAN" << "      9999" << false << true;
        QTest::newRow("date: a year") << date << "EXYRMNTH" << "2021" << true << true;
        QTest::newRow("date: a month") << date << "EXYRMNTH" << "202105" << true << true;
        QTest::newRow("date: a slash") << date << "EXYRMNTH" << "2021/05" << false << true;
        QTest::newRow("payee: duplicates") << payee << "EXPAYEE" << "Acme" << true << true;
        QTest::newRow("payee: lower case") << payee << "EXPAYEE" << "acme" << true << true;
        QTest::newRow("payee: upper case") << payee << "EXPAYEE" << "ACME" << true << true;
        QTest::newRow("payee: mixed case of none") << payee << "EXPAYEE" << "aCME" << false << true;
        QTest::newRow("payee: between two payees") << payee << "EXPAYEE" << "Bz" << false << true;
        QTest::newRow("payee: empty text") << payee << "EXPAYEE" << "" << true << true;
        QTest::newRow("payee: the last payee") << payee << "EXPAYEE" << QString::fromUtf8("Ä") << true << true;
        QTest::newRow("payee: past the last") << payee << "EXPAYEE" << "zz" << false << true;
        QTest::newRow("payee: whole view") << payee << "EXPAYEE" << "Ze" << true << false;
        QTest::newRow("bank: lower case") << bank << "EXBKBANK" << "first" << true << true;
        QTest::newRow("bank: upper case") << bank << "EXBKBANK" << "First" << true << true;
        QTest::newRow("bank: none") << bank << "EXBKBANK" << "Nobody" << false << true;
        QTest::newRow("bank: a column further in the order") << bank << "EXBKACCNT" << "2" << true << true;
        QTest::newRow("bank: whole view, none") << bank << "EXBKBANK" << "second" << false << false;
    }
    void locatePrefix() {
        QFETCH(QString, order);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        QFETCH(bool, found);
        QFETCH(bool, windowed);
        seedExpenses();
        TableCursor c(db(), QStringLiteral("Expenses"));
        if (windowed) {
            c.openAtEnd(aliceExpenses(), QStringLiteral("EXUSER;EXTRAN"));
            c.setOrder(order);
        } else {
            c.open(aliceExpenses(), order);
        }
        const QList<qint64> fresh = freshExpenses(order);
        const qint64 expected = firstStartingWith(fresh, column, prefix);
        QCOMPARE(expected != 0, found);
        const qint64 before = c.rowId();
        QVERIFY(before != 0);
        QCOMPARE(c.locatePrefix(column, prefix), found);
        QCOMPARE(c.rowId(), found ? expected : before);
        checkWindow(c, fresh);
        if (windowed) QVERIFY(c.count() <= 2 * TableCursor::kTailRows + 1);
    }

    // After a search the user goes down to the last row and up to the first, one row at a time: the
    // rows after and before the loaded ones come in blocks, and the grid hears of each block.
    void movesAcrossBlocksAfterASeek_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("number") << "EXUSER;EXTRAN" << "EXTRAN" << "       601";
        QTest::newRow("date") << "EXUSER;EXYRMNTH" << "EXYRMNTH" << "2021";
        QTest::newRow("payee") << "EXUSER;EXPAYEE;EXYRMNTH" << "EXPAYEE" << "Beta";
        QTest::newRow("bank") << "EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO" << "EXBKBANK" << "Second";
    }
    void movesAcrossBlocksAfterASeek() {
        QFETCH(QString, order);
        QFETCH(QString, column);
        QFETCH(QString, prefix);
        seedExpenses();
        TableCursor c(db(), QStringLiteral("Expenses"));
        c.openAtEnd(aliceExpenses(), order);
        QVERIFY(c.locatePrefix(column, prefix));
        QVERIFY(c.hasRowsBefore() && c.hasRowsAfter());
        const int loaded = c.count();
        int appended = 0, prepended = 0, reloads = 0;
        const auto appends = c.rowsAppended.listen([&](TableCursor&, int added) { appended += added; });
        const auto loads =
            c.rowsLoaded.listen([&](TableCursor&, int added) { (added > 0 ? prepended : reloads) += added > 0 ? added : 1; });
        walkBothWays(c, freshExpenses(order));
        QVERIFY(appended > 0 && prepended > 0);
        QCOMPARE(reloads, 0);
        QCOMPARE(c.count(), loaded + appended + prepended);
    }

    // Rows written before and after the row a search went to, through the cursor or elsewhere: the
    // loaded rows stay one stretch of the view, and walking from there meets every row once.
    void writesAroundASeek_data() {
        QTest::addColumn<int>("how");  // 0: saved through the cursor, 1: inserted elsewhere, 2: deleted elsewhere
        QTest::addColumn<QString>("payee");  // where: a payee before, at or after "Beta"
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("loaded");  // the place lies among the loaded rows
        const struct {
            const char* name;
            const char* payee;
            const char* month;
            bool loaded;
        } places[] = {{"before the loaded rows", "", "201801", false},
                      {"loaded, before the row", "Acme", "202001", true},
                      {"loaded, after the row", "Beta", "209912", true},
                      {"after the loaded rows", "Ärger", "202001", false}};
        const char* const hows[] = {"saved through the cursor", "inserted elsewhere", "deleted elsewhere"};
        for (int how = 0; how < 3; ++how)
            for (const auto& p : places)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(hows[how]), QLatin1String(p.name))))
                    << how << QString::fromUtf8(p.payee) << p.month << p.loaded;
    }
    void writesAroundASeek() {
        QFETCH(int, how);
        QFETCH(QString, payee);
        QFETCH(QString, month);
        QFETCH(bool, loaded);
        seedExpenses();
        const QString order = QStringLiteral("EXUSER;EXPAYEE;EXYRMNTH");
        TableCursor c(db(), QStringLiteral("Expenses"));
        c.openAtEnd(aliceExpenses(), order);
        QVERIFY(c.locatePrefix(QStringLiteral("EXPAYEE"), QStringLiteral("Beta")));
        const qint64 found = c.rowId();
        if (how == 0) {
            c.append();
            c.setValue("EXUSER", kAlice);
            c.setValue("EXTRAN", QStringLiteral("      5000"));
            c.setValue("EXPAYEE", payee);
            c.setValue("EXYRMNTH", month);
            QVERIFY(c.post());
            QCOMPARE(c.text("EXTRAN"), QStringLiteral("      5000"));
            checkWindow(c, freshExpenses(order));
        } else if (how == 1) {
            m_t->insert(QStringLiteral("Expenses"), {{"EXUSER", kAlice}, {"EXTRAN", "      5000"}, {"EXPAYEE", payee}, {"EXYRMNTH", month}});
        } else {
            // The row of that payee nearest the place.
            const QVariant gone = db().scalar(QStringLiteral("SELECT rowid FROM Expenses WHERE EXUSER = ? AND EXPAYEE = ? "
                                                             "ORDER BY EXYRMNTH IS NULL, abs(EXYRMNTH - ?), rowid LIMIT 1"),
                                              {kAlice, payee, month});
            QVERIFY(gone.isValid() && gone.toLongLong() != found);
            QCOMPARE(keysOf(c).contains(gone.toLongLong()), loaded);
            db().run(QStringLiteral("DELETE FROM Expenses WHERE rowid = ?"), {gone});
        }
        // What was written elsewhere among the loaded rows shows after a refresh; elsewhere it shows when
        // the user reaches it.
        if (how != 0 && loaded) {
            c.refresh();
            QCOMPARE(c.rowId(), found);
        }
        walkBothWays(c, freshExpenses(order));
    }

    // A new order keeps the current row, also one with nulls in the order's columns, and reads only the
    // rows around it.
    void reorderKeepsTheRow_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("tran");
        const QString number = "EXUSER;EXTRAN", date = "EXUSER;EXYRMNTH", payee = "EXUSER;EXPAYEE;EXYRMNTH",
                      bank = "EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO";
        QTest::newRow("number to payee") << number << payee << 601;
        QTest::newRow("number to payee, null payee") << number << payee << 2;
        QTest::newRow("number to date, null month") << number << date << 97;
        QTest::newRow("number to bank, null bank, first number") << number << bank << 1;
        QTest::newRow("number to bank, last number") << number << bank << 1199;
        QTest::newRow("payee to number") << payee << number << 601;
        QTest::newRow("bank to date") << bank << date << 601;
    }
    void reorderKeepsTheRow() {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, tran);
        seedExpenses();
        TableCursor c(db(), QStringLiteral("Expenses"));
        c.openAtEnd(aliceExpenses(), from);
        QVERIFY(c.locate({{"EXTRAN", QString::number(tran).rightJustified(10)}}));
        const qint64 row = c.rowId();
        int reloads = 0;
        const auto heard = c.rowsLoaded.listen([&](TableCursor&, int added) { reloads += added < 0 ? 1 : 0; });
        c.setOrder(to);
        QCOMPARE(c.rowId(), row);
        QCOMPARE(reloads, 1);
        const QList<qint64> fresh = freshExpenses(to);
        checkWindow(c, fresh);
        QVERIFY(c.position() <= TableCursor::kTailRows && c.count() - c.position() - 1 <= TableCursor::kTailRows);
        QVERIFY(c.count() < fresh.size());
        walkBothWays(c, fresh);
    }

    // A long session of saves through one cursor keeps a bounded number of rows in memory.
    void manySavesKeepMemoryBounded() {
        Transaction tx(db());
        TableCursor c(db(), QStringLiteral("Expenses"));
        c.openAtEnd({{"EXUSER", FilterOp::Eq, kAlice}}, QStringLiteral("EXUSER;EXTRAN"));
        for (int i = 1; i <= 6000; ++i) {
            c.append();
            c.setValue("EXUSER", kAlice);
            c.setValue("EXTRAN", QString::number(i).rightJustified(10));
            QVERIFY(c.post());
        }
        QCOMPARE(c.count(), 6000);
        QVERIFY2(c.cachedRows() <= 4097, qPrintable(QString::number(c.cachedRows())));
        QCOMPARE(c.text("EXTRAN").trimmed(), QStringLiteral("6000"));
    }

    void randomEditsKeepOrder_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("twoTermFilter");
        QTest::addColumn<int>("tail");  // 0: every row loaded at open; else opened on this many last rows
        QTest::addColumn<quint32>("seed");
        QTest::newRow("user, payee, month") << "EXUSER;EXPAYEE;EXYRMNTH" << false << 0 << 11u;
        QTest::newRow("amount (mixed numbers, text, null)") << "EXAMOUNT" << false << 0 << 12u;
        QTest::newRow("check number, amount") << "EXCHKNO;EXAMOUNT" << true << 0 << 13u;
        QTest::newRow("flag, date, number") << "EXTOTLFLG;EXCHKDATE;EXTRAN" << true << 0 << 14u;
        QTest::newRow("no order (row number)") << "" << false << 0 << 15u;
        QTest::newRow("number, opened on the last 6") << "EXUSER;EXTRAN" << false << 6 << 16u;
        QTest::newRow("payee, opened on the last 4") << "EXUSER;EXPAYEE;EXYRMNTH" << true << 4 << 17u;
        QTest::newRow("amount, opened on the last 9") << "EXAMOUNT" << false << 9 << 18u;
    }
    void randomEditsKeepOrder() {
        QFETCH(QString, order);
        QFETCH(bool, twoTermFilter);
        QFETCH(int, tail);
        QFETCH(quint32, seed);
        QRandomGenerator rng(seed);
        const auto pick = [&](const QVariantList& from) { return from[int(rng.bounded(quint32(from.size())))]; };

        const QVariantList payees{"Acme", "acme", "Acme Co", QString::fromUtf8("Ärger"), "Zed", "", QVariant(), "O'Brien", "10", "9"};
        const QVariantList months{"202401", "202312", "202412", QVariant()};
        const QVariantList amounts{0.0, -5.5, 12.25, qint64(12), 1e6, 0.1 + 0.2, -0.0, QVariant(), "7.5", "abc", "ABC", true};
        const QVariantList checks{"", QVariant(), "CASH", "cash", "100", "99", QString::fromUtf8("Ä1"), qint64(7)};
        const QVariantList flags{true, false, QVariant()};
        const QVariantList dates{QDateTime(QDate(2024, 1, 5), QTime(10, 0)), "2024-01-05 09:59:59", QDate(2023, 12, 31), QVariant()};
        const QVariantList users{kAlice, kAlice, kAlice, kAlice, "bob"};
        int tran = 0;
        const auto fill = [&](TableCursor& c, bool all) {
            const auto maybe = [&](const char* col, const QVariantList& from) {
                if (all || rng.bounded(3) == 0) c.setValue(QLatin1String(col), pick(from));
            };
            maybe("EXUSER", users);
            maybe("EXPAYEE", payees);
            maybe("EXYRMNTH", months);
            maybe("EXAMOUNT", amounts);
            maybe("EXCHKNO", checks);
            maybe("EXTOTLFLG", flags);
            maybe("EXCHKDATE", dates);
            maybe("EXCHKVOID", {false, false, true});
            if (all || rng.bounded(4) == 0) c.setValue("EXTRAN", QString::number(++tran).rightJustified(10));
        };

        // One transaction around the run spares a disk sync per post; the cursor works the same inside it.
        Transaction tx(db());
        Filter filter{{"EXUSER", FilterOp::Eq, kAlice}};
        if (twoTermFilter) filter.push_back({"EXCHKVOID", FilterOp::Eq, false});
        const TableDef& ex = Schema::table(QStringLiteral("Expenses"));
        // Start with some rows, some outside the view.
        for (int i = 0; i < 40; ++i) {
            TableCursor seedCursor(db(), ex);
            seedCursor.open();
            seedCursor.append();
            fill(seedCursor, true);
            QVERIFY(seedCursor.post());
        }
        TableCursor c(db(), ex);
        c.onNewRecord = [](TableCursor& t) {
            t.setValue("EXUSER", kAlice);
            t.setValue("EXCHKVOID", false);
        };
        const auto reopen = [&] {
            if (tail > 0)
                c.openAtEnd(filter, order, tail);
            else
                c.open(filter, order);
        };
        reopen();

        for (int step = 0; step < 400; ++step) {
            const QByteArray where = QByteArray("step ") + QByteArray::number(step);
            const quint32 op = rng.bounded(tail > 0 ? 23 : 20);
            qint64 written = 0;
            if (!c.isEmpty()) c.moveTo(int(rng.bounded(quint32(c.count()))));
            if (op < 8) {  // append
                c.append();
                fill(c, rng.bounded(2) == 0);
                QVERIFY2(c.post(), where.constData());
                written = db().lastInsertRowId();
            } else if (op < 15 && !c.isEmpty()) {  // edit
                written = c.rowId();
                c.edit();
                fill(c, false);
                QVERIFY2(c.post(), where.constData());
            } else if (op < 18 && !c.isEmpty()) {  // delete
                const int pos = c.position();
                const qint64 gone = c.rowId();
                c.remove();
                QVERIFY2(!stored(db(), "Expenses", "ID", gone).isValid(), where.constData());
                QCOMPARE(c.position(), std::min(pos, c.count() - 1));
            } else if (op == 18) {  // abandoned new row
                c.append();
                fill(c, true);
                c.cancel();
            } else if (op == 19 && !c.isEmpty()) {  // abandoned edit
                c.edit();
                fill(c, true);
                c.cancel();
            } else if (op == 20) {  // scrolled to the top
                c.fetchBefore(int(rng.bounded(1, 8)));
            } else if (op == 21 && !c.isEmpty()) {  // up from the first loaded row
                c.moveTo(0);
                c.prior();
            } else if (op == 22) {
                reopen();
            }
            const QList<qint64> fresh = freshOrder(db(), ex, filter, order);
            // Opened on its last rows, the view is the end of the fresh order until everything is read.
            const QList<qint64> expected = c.hasRowsBefore() ? fresh.mid(fresh.size() - c.count()) : fresh;
            if (keysOf(c) != expected) {
                qWarning() << where << "view" << keysOf(c);
                qWarning() << where << "fresh" << expected;
                QFAIL("the view's order differs from a fresh query");
            }
            if (written != 0) {
                if (fresh.contains(written))
                    QVERIFY2(c.rowId() == written, where.constData());
                else
                    QVERIFY2(c.isEmpty() || (c.position() >= 0 && c.position() < c.count()), where.constData());
            }
            // The current row reads what is stored.
            if (!c.isEmpty())
                QVERIFY2(shown(c.value("EXAMOUNT")) == shown(stored(db(), "Expenses", "EXAMOUNT", c.rowId())), where.constData());
        }
        QVERIFY(c.count() > 10);
    }
};

QTEST_GUILESS_MAIN(TestCursorSeek)
#include "tst_cursorseek.moc"
