// The table cursor a window works through: the rows of one user in an order, navigation, exact look-up,
// and editing that keeps the view in the same order the engine would give on a fresh open.
#include "TestDb.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace tb;
using tbtest::TestDb;

namespace {

const QString kAlice = QStringLiteral("alice");
const QString kNull = QStringLiteral("<null>");

QString shown(const QVariant& v) { return (!v.isValid() || v.isNull()) ? kNull : v.toString(); }

// One column over every row of the view, as a grid reads it.
QStringList columnOf(const TableCursor& c, const QString& column) {
    QStringList out;
    const int col = c.table().require(column);
    for (int i = 0; i < c.count(); ++i) out << shown(c.valueAt(i, col));
    return out;
}

QList<qint64> keysOf(const TableCursor& c) {
    QList<qint64> out;
    for (int i = 0; i < c.count(); ++i) out << c.rowIdAt(i);
    return out;
}

// The row numbers a fresh query gives for equality filters and an order, ties broken by row number.
QList<qint64> freshOrder(Database& db, const TableDef& t, const Filter& filter, const QString& order) {
    QStringList where, by;
    QVariantList params;
    for (const FilterTerm& f : filter) {
        where << t.quoted(f.column) + QStringLiteral(" = ?");
        params << f.value;
    }
    for (const QString& col : order.split(QLatin1Char(';'), Qt::SkipEmptyParts)) by << t.quoted(col);
    by << QStringLiteral("rowid");
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(t.name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", "));
    Statement st = db.prepare(sql);
    st.bindAll(params);
    QList<qint64> out;
    while (st.step()) out << st.int64(0);
    return out;
}

QVariant stored(Database& db, const QString& table, const QString& column, qint64 rowId) {
    const TableDef& t = Schema::table(table);
    return db.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(t.quoted(column), t.name()), {rowId});
}

int rowCount(Database& db, const QString& table) {
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(Schema::table(table).name())).toLongLong());
}

Filter userFilter(const QString& user) { return {{QStringLiteral("BKUSER"), FilterOp::Eq, user}}; }

}  // namespace

class TestCursor : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;
    Database& db() { return m_t->db(); }
    qint64 account(const QString& user, const QVariant& bank, const QString& number, const QString& desc = {}) {
        return m_t->insert(QStringLiteral("BankAccounts"), {{"BKUSER", user},
                                                            {"BKBANK", bank},
                                                            {"BKACCNT", number},
                                                            {"BKDESC", desc.isEmpty() ? user + QLatin1Char(' ') + number : desc},
                                                            {"BKSTATUS", "A"}});
    }
    const TableDef& bank() { return Schema::table(QStringLiteral("BankAccounts")); }
    // Alice's rows by account number: 12, 123, 1234, 555 (Mid), 555 (Aardvark), 900.
    // By bank: null (900), Aardvark, Alpha Bank, First Bank, Mid, Zeta.
    QHash<QString, qint64> m_id;

    void checkOrder(TableCursor& c) {
        QCOMPARE(keysOf(c), freshOrder(db(), c.table(), c.filter(), c.order()));
    }

    // Alice's and Bob's expenses: long runs of equal payees, banks and months in mixed letter case, with
    // nulls, so that every order has duplicate keys and nulls to seek across, and more rows than a window.
    static constexpr int kSeekRows = 1200;
    void seedExpenses() {
        const QVariantList payees{"Acme", "acme", "ACME Corp", "Beta", QVariant(), "Zed", "", QString::fromUtf8("Ärger"), "Zulu"};
        const QVariantList banks{"First Bank", "first bank", "Second", QVariant()};
        Transaction tx(db());
        for (int i = 1; i <= kSeekRows; ++i) {
            const QVariant month = i % 97 == 0 ? QVariant()
                                               : QVariant(QString::number(2019 + (i * 13) % 6) +
                                                          QString::number(1 + (i * 5) % 12).rightJustified(2, QLatin1Char('0')));
            m_t->insert(QStringLiteral("Expenses"), {{"EXUSER", i % 5 == 0 ? QStringLiteral("bob") : kAlice},
                                                     {"EXTRAN", QString::number(i).rightJustified(10)},
                                                     {"EXPAYEE", payees[(i * 7) % payees.size()]},
                                                     {"EXYRMNTH", month},
                                                     {"EXBKBANK", banks[(i * 3) % banks.size()]},
                                                     {"EXBKACCNT", QString::number(i % 3)},
                                                     {"EXCHKNO", QString::number(i % 50)}});
        }
        tx.commit();
    }
    static Filter aliceExpenses() { return {{"EXUSER", FilterOp::Eq, kAlice}}; }
    QList<qint64> freshExpenses(const QString& order) {
        return freshOrder(db(), Schema::table(QStringLiteral("Expenses")), aliceExpenses(), order);
    }
    // The loaded rows are one stretch of the view, and the cursor knows what lies on either side.
    void checkWindow(const TableCursor& c, const QList<qint64>& fresh) {
        const QList<qint64> keys = keysOf(c);
        QVERIFY(!keys.isEmpty());
        const qsizetype from = fresh.indexOf(keys.first());
        QVERIFY(from >= 0);
        QCOMPARE(keys, fresh.mid(from, keys.size()));
        QCOMPARE(c.hasRowsBefore(), from > 0);
        QCOMPARE(c.hasRowsAfter(), from + keys.size() < fresh.size());
    }
    // The first row of the fresh order whose column's text begins with the prefix; 0 when none.
    qint64 firstStartingWith(const QList<qint64>& fresh, const QString& column, const QString& prefix) {
        for (qint64 id : fresh) {
            const QVariant v = stored(db(), "Expenses", column, id);
            if (!v.isNull() && v.toString().startsWith(prefix, Qt::CaseSensitive)) return id;
        }
        return 0;
    }
    // Walks from the current row to the last and back to the first, one row at a time, across the edges of
    // the loaded rows: every step is the next row of the fresh order, and at the end everything is read.
    void walkBothWays(TableCursor& c, const QList<qint64>& fresh) {
        const qint64 start = c.rowId();
        const qsizetype at = fresh.indexOf(start);
        QVERIFY(at >= 0);
        for (qsizetype i = at + 1; i < fresh.size(); ++i) {
            c.next();
            QCOMPARE(c.rowId(), fresh[i]);
        }
        c.next();
        QVERIFY(c.eof() && !c.hasRowsAfter());
        QVERIFY(c.moveToRowId(start));
        for (qsizetype i = at - 1; i >= 0; --i) {
            c.prior();
            QCOMPARE(c.rowId(), fresh[i]);
        }
        c.prior();
        QVERIFY(c.bof() && !c.hasRowsBefore());
        QCOMPARE(keysOf(c), fresh);
    }

private slots:
    void init() {
        m_t = std::make_unique<TestDb>();
        QVERIFY(m_t->isValid());
        m_id.clear();
        m_id["a123"] = account(kAlice, "First Bank", "123");
        m_id["a1234"] = account(kAlice, "Alpha Bank", "1234");
        m_id["b123"] = account("bob", "First Bank", "123");
        m_id["a12"] = account(kAlice, "Zeta", "12");
        m_id["a900"] = account(kAlice, QVariant(), "900");
        m_id["o123"] = account("O'Brien", "Irish", "123");
        m_id["a555mid"] = account(kAlice, "Mid", "555");
        m_id["o42"] = account("O'Brien", "Irish", "42");
        m_id["a555aard"] = account(kAlice, "Aardvark", "555");
        m_id["b777"] = account("bob", "B", "777");
    }
    void cleanup() { m_t.reset(); }

    // The grid and the window's rules both follow the cursor: neither replaces the other, each stops
    // listening on its own, and one that stops another while being told does not get the other told.
    void severalListenersHearEveryMove() {
        Listeners<TableCursor&>::Subscription outlives;
        {
            TableCursor c(db(), QStringLiteral("BankAccounts"));
            int grid = 0, rules = 0;
            auto gridHears = c.scrolled.listen([&](TableCursor&) { ++grid; });
            Listeners<TableCursor&>::Subscription rulesHear;
            rulesHear = c.scrolled.listen([&](TableCursor&) { ++rules; });
            c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
            c.next();
            QVERIFY(grid > 0);
            QCOMPARE(rules, grid);
            gridHears.reset();
            const int before = grid;
            c.next();
            QCOMPARE(grid, before);
            QCOMPARE(rules, before + 1);
            // A listener that stops the one after it while being told.
            auto stopper = c.scrolled.listen([&](TableCursor&) { rulesHear.reset(); });
            Listeners<TableCursor&>::Subscription late = c.scrolled.listen([&](TableCursor&) { ++grid; });
            c.prior();
            QCOMPARE(rules, before + 2);  // told before the stopper ran
            c.prior();
            QCOMPARE(rules, before + 2);
            outlives = c.scrolled.listen([](TableCursor&) {});
        }
        outlives.reset();  // the cursor is gone: nothing to take off, nothing broken
        QVERIFY(true);
    }

    void navigation() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        int scrolls = 0;
        const auto heard = c.scrolled.listen([&](TableCursor&) { ++scrolls; });
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.count(), 6);
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter(kAlice)), 6);
        QCOMPARE(c.position(), 0);
        QVERIFY(c.bof());
        QVERIFY(!c.eof());

        const QStringList ascending{"12", "123", "1234", "555", "555", "900"};
        QStringList seen;
        for (c.first(); !c.eof(); c.next()) seen << c.text("BKACCNT");
        QCOMPARE(seen, ascending);
        QCOMPARE(c.position(), 5);  // eof stays on the last row
        QCOMPARE(c.rowId(), m_id["a900"]);

        seen.clear();
        for (c.last(); !c.bof(); c.prior()) seen.prepend(c.text("BKACCNT"));
        QCOMPARE(seen, ascending);
        QCOMPARE(c.position(), 0);

        // Moving past either end stays on the end row and does not report a scroll.
        c.first();
        scrolls = 0;
        c.prior();
        QVERIFY(c.bof());
        QCOMPARE(c.position(), 0);
        c.last();
        QVERIFY(c.eof());
        c.next();
        QCOMPARE(c.position(), 5);
        QCOMPARE(scrolls, 1);  // only last() moved

        c.prior();
        QVERIFY(!c.bof() && !c.eof());
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("555"));
        QCOMPARE(c.rowId(), m_id["a555aard"]);  // equal keys keep the row-number order

        QVERIFY(c.moveTo(2));
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("1234"));
        QVERIFY(!c.moveTo(6));
        QVERIFY(!c.moveTo(-1));
        QCOMPARE(c.position(), 2);
        QVERIFY(c.moveToRowId(m_id["a12"]));
        QCOMPARE(c.position(), 0);
        QVERIFY(!c.moveToRowId(m_id["b123"]));  // another user's row is not in view
        QCOMPARE(c.position(), 0);
    }

    void emptyView() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(QStringLiteral("nobody")), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.isOpen());
        QCOMPARE(c.count(), 0);
        QVERIFY(c.bof() && c.eof());
        QCOMPARE(c.position(), -1);
        QCOMPARE(c.rowId(), 0);
        QVERIFY(c.isNull("BKACCNT"));
        c.next();
        c.prior();
        c.last();
        c.first();
        QVERIFY(c.bof() && c.eof());
        QCOMPARE(c.position(), -1);
        QVERIFY(!c.locate({{"BKACCNT", "123"}}));
        c.remove();  // nothing to delete
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        try {
            c.edit();
            QFAIL("edit without a row succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        c.append();
        c.setValue("BKUSER", "nobody");
        c.setValue("BKACCNT", "1");
        QVERIFY(c.post());
        QCOMPARE(c.count(), 1);
        QCOMPARE(c.position(), 0);
        QVERIFY(!c.bof() && !c.eof());
    }

    void locate_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");  // key of the row found, empty when none

        const QStringList acc{"BKACCNT"};
        // In bank order "1234" (Alpha Bank) comes before "123" (First Bank): a prefix match would find it.
        QTest::newRow("123 is not 1234") << "BKBANK" << acc << QVariantList{"123"} << "a123";
        QTest::newRow("1234") << "BKBANK" << acc << QVariantList{"1234"} << "a1234";
        QTest::newRow("12 is not 123") << "BKUSER;BKACCNT" << acc << QVariantList{"12"} << "a12";
        QTest::newRow("prefix only") << "BKBANK" << acc << QVariantList{"1"} << "";
        QTest::newRow("trailing blank") << "BKBANK" << acc << QVariantList{"123 "} << "";
        QTest::newRow("leading zero") << "BKBANK" << acc << QVariantList{"0123"} << "";
        QTest::newRow("number for a text column") << "BKBANK" << acc << QVariantList{qint64(1234)} << "a1234";
        QTest::newRow("letter case") << "BKBANK" << QStringList{"BKBANK"} << QVariantList{"first bank"} << "";
        QTest::newRow("two columns") << "BKBANK" << QStringList{"BKBANK", "BKACCNT"} << QVariantList{"First Bank", "123"}
                                     << "a123";
        QTest::newRow("two columns, one differs") << "BKBANK" << QStringList{"BKBANK", "BKACCNT"}
                                                  << QVariantList{"First Bank", "1234"} << "";
        QTest::newRow("another user's account") << "BKBANK" << acc << QVariantList{"777"} << "";
        // Several matches: the first in the current order.
        QTest::newRow("duplicate, bank order") << "BKBANK" << acc << QVariantList{"555"} << "a555aard";
        QTest::newRow("duplicate, number order") << "BKUSER;BKACCNT" << acc << QVariantList{"555"} << "a555mid";
    }
    void locate() {
        QFETCH(QString, order);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), order);
        QVERIFY(c.moveTo(3));
        const qint64 before = c.rowId();
        TableCursor::Keys keys;
        for (int i = 0; i < columns.size(); ++i) keys.emplace_back(columns[i], values[i]);
        const bool found = c.locate(keys);
        QCOMPARE(found, !expected.isEmpty());
        QCOMPARE(c.rowId(), found ? m_id[expected] : before);
    }

    void quoteInUserId() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(QStringLiteral("O'Brien")), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"123", "42"}));
        QVERIFY(c.locate({{"BKACCNT", "42"}}));
        QCOMPARE(c.rowId(), m_id["o42"]);
        c.open(userFilter(QStringLiteral("O")), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.count(), 0);
        c.open({}, QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.locate({{"BKUSER", "O'Brien"}, {"BKACCNT", "123"}}));
        QCOMPARE(c.rowId(), m_id["o123"]);
        // A row appended for the user lands in that user's view.
        c.open(userFilter(QStringLiteral("O'Brien")), QStringLiteral("BKUSER;BKACCNT"));
        c.append();
        c.setValue("BKUSER", "O'Brien");
        c.setValue("BKACCNT", "100");
        QVERIFY(c.post());
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"100", "123", "42"}));
        QCOMPARE(c.position(), 0);
    }

    void appendAndPost() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.onNewRecord = [](TableCursor& t) {
            t.setValue("BKUSER", kAlice);
            t.setValue("BKSTATUS", "A");
            t.setValue("BKBALNCE", 0.0);
        };
        int afterPosts = 0;
        c.afterPost = [&](TableCursor& t) {
            ++afterPosts;
            // The hook sees the saved row, current and in its place.
            QCOMPARE(t.state(), TableCursor::State::Browse);
            QCOMPARE(t.text("BKACCNT"), QStringLiteral("5000"));
            QVERIFY(t.rowId() > 0);
        };
        c.open(userFilter(kAlice), QStringLiteral("BKBANK;BKACCNT"));
        QVERIFY(c.moveTo(4));
        c.append();
        QCOMPARE(c.state(), TableCursor::State::Insert);
        QCOMPARE(c.rowId(), 0);
        QCOMPARE(c.text("BKSTATUS"), QStringLiteral("A"));
        QVERIFY(c.isModified("BKSTATUS"));
        QVERIFY(!c.isModified("BKDESC"));
        QVERIFY(c.isNull("BKDESC"));
        c.setValue("BKBANK", "Beta");
        c.setValue("BKACCNT", "5000");
        c.setValue("BKBALNCE", "12.50");  // typed text becomes the stored number
        QCOMPARE(c.value("BKBALNCE"), QVariant(12.5));
        QVERIFY(c.post());
        QCOMPARE(afterPosts, 1);
        QCOMPARE(c.state(), TableCursor::State::Browse);
        QCOMPARE(c.count(), 7);
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, "Aardvark", "Alpha Bank", "Beta", "First Bank", "Mid", "Zeta"}));
        QCOMPARE(c.position(), 3);
        const qint64 id = c.rowId();
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", id).toString(), QStringLiteral("5000"));
        QCOMPARE(stored(db(), "BankAccounts", "BKBALNCE", id), QVariant(12.5));
        QCOMPARE(stored(db(), "BankAccounts", "BKSTATUS", id).toString(), QStringLiteral("A"));
        QCOMPARE(rowCount(db(), "BankAccounts"), 11);
        checkOrder(c);
    }

    void beforePostDecides_data() {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    void beforePostDecides() {
        QFETCH(bool, inserting);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        bool allow = false;
        int afterPosts = 0;
        c.beforePost = [&](TableCursor& t) {
            if (!allow) return false;
            t.setValue("LastUpdated", QStringLiteral("2024-05-06 07:08:09"));  // a derived column
            return true;
        };
        c.afterPost = [&](TableCursor&) { ++afterPosts; };
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.locate({{"BKACCNT", "1234"}}));
        const qint64 current = c.rowId();
        if (inserting) {
            c.append();
            c.setValue("BKUSER", kAlice);
            c.setValue("BKACCNT", "0001");
        } else {
            c.edit();
            c.setValue("BKACCNT", "0001");
        }
        c.setValue("BKDESC", "refused");

        QVERIFY(!c.post());
        QCOMPARE(c.state(), inserting ? TableCursor::State::Insert : TableCursor::State::Edit);
        QCOMPARE(c.text("BKDESC"), QStringLiteral("refused"));  // the user's typing is kept
        QCOMPARE(afterPosts, 0);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", current).toString(), QStringLiteral("1234"));
        QCOMPARE(c.count(), 6);
        QCOMPARE(c.position(), 2);

        allow = true;
        QVERIFY(c.post());
        QCOMPARE(afterPosts, 1);
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("0001"));
        QCOMPARE(c.position(), 0);
        QCOMPARE(c.text("LastUpdated"), QStringLiteral("2024-05-06 07:08:09"));
        QCOMPARE(stored(db(), "BankAccounts", "BKDESC", c.rowId()).toString(), QStringLiteral("refused"));
        QCOMPARE(rowCount(db(), "BankAccounts"), inserting ? 11 : 10);
        if (!inserting) QCOMPARE(c.rowId(), current);
        checkOrder(c);
    }

    void editMovesRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("newNumber");
        QTest::addColumn<QStringList>("expected");  // account numbers in view after the post
        QTest::newRow("first to last") << "a12" << QVariant("950") << QStringList{"123", "1234", "555", "555", "900", "950"};
        QTest::newRow("last to first") << "a900" << QVariant("0") << QStringList{"0", "12", "123", "1234", "555", "555"};
        QTest::newRow("within") << "a1234" << QVariant("556") << QStringList{"12", "123", "555", "555", "556", "900"};
        QTest::newRow("onto an equal key, earlier row") << "a900" << QVariant("555")
                                                        << QStringList{"12", "123", "1234", "555", "555", "555"};
        QTest::newRow("unchanged key") << "a555mid" << QVariant("555") << QStringList{"12", "123", "1234", "555", "555", "900"};
        QTest::newRow("to null") << "a1234" << QVariant() << QStringList{kNull, "12", "123", "555", "555", "900"};
    }
    void editMovesRow() {
        QFETCH(QString, row);
        QFETCH(QVariant, newNumber);
        QFETCH(QStringList, expected);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id[row]));
        c.edit();
        c.setValue("BKACCNT", newNumber);
        QVERIFY(c.post());
        QCOMPARE(columnOf(c, "BKACCNT"), expected);
        QCOMPARE(c.rowId(), m_id[row]);
        QCOMPARE(shown(c.value("BKACCNT")), shown(newNumber));
        checkOrder(c);
        // The same view as a fresh open gives.
        TableCursor fresh(db(), QStringLiteral("BankAccounts"));
        fresh.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(keysOf(fresh), keysOf(c));
    }

    void postLeavingView_data() {
        QTest::addColumn<QString>("row");          // row edited, or empty to append one for bob
        QTest::addColumn<QString>("currentAfter"); // the row current after the post
        QTest::newRow("edited row in the middle") << "a1234" << "a555mid";
        QTest::newRow("edited last row") << "a900" << "a555aard";
        QTest::newRow("edited first row") << "a12" << "a123";
        QTest::newRow("appended row of another user") << "" << "a1234";
    }
    void postLeavingView() {
        QFETCH(QString, row);
        QFETCH(QString, currentAfter);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(row.isEmpty() ? m_id["a1234"] : m_id[row]));
        if (row.isEmpty()) {
            c.append();
            c.setValue("BKACCNT", "3");
        } else {
            c.edit();
        }
        c.setValue("BKUSER", "bob");
        QVERIFY(c.post());
        QCOMPARE(c.count(), row.isEmpty() ? 6 : 5);
        QCOMPARE(c.rowId(), m_id[currentAfter]);
        QVERIFY(!c.eof() && !c.bof());
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter("bob")), 3);
        if (!row.isEmpty()) QVERIFY(!keysOf(c).contains(m_id[row]));
        checkOrder(c);
    }

    void cancel_data() {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    void cancel() {
        QFETCH(bool, inserting);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a555mid"]));
        if (inserting) {
            c.append();
            c.setValue("BKUSER", kAlice);
        } else {
            c.edit();
        }
        c.setValue("BKACCNT", "1");
        c.cancel();
        QCOMPARE(c.state(), TableCursor::State::Browse);
        QCOMPARE(c.rowId(), m_id["a555mid"]);
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("555"));
        QCOMPARE(c.count(), 6);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", m_id["a555mid"]).toString(), QStringLiteral("555"));
        QVERIFY_THROWS_EXCEPTION(DbError, c.setValue("BKACCNT", "2"));
    }

    // Moving while a row is being edited must never write the edit into the row moved to.
    void navigationWhileEditing_data() {
        QTest::addColumn<int>("move");
        const char* const names[] = {"next", "prior", "first", "last", "moveTo", "moveToRowId", "locate"};
        for (int m = 0; m < int(std::size(names)); ++m) QTest::newRow(names[m]) << m;
    }
    void navigationWhileEditing() {
        QFETCH(int, move);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        c.edit();
        c.setValue("BKDESC", "edited");
        try {
            switch (move) {
            case 0: c.next(); break;
            case 1: c.prior(); break;
            case 2: c.first(); break;
            case 3: c.last(); break;
            case 4: c.moveTo(0); break;
            case 5: c.moveToRowId(m_id["a900"]); break;
            case 6: c.locate({{"BKACCNT", "12"}}); break;
            }
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        if (c.isEditing()) c.post();
        const int wrongRows = int(db().scalar(QStringLiteral("SELECT count(*) FROM BankAccounts WHERE BKDESC = ? AND rowid <> ?"),
                                              {QStringLiteral("edited"), m_id["a1234"]})
                                      .toLongLong());
        QCOMPARE(wrongRows, 0);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        checkOrder(c);
    }

    void remove() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveTo(1));  // 123
        c.remove();
        QCOMPARE(c.rowId(), m_id["a1234"]);  // the row that followed
        QCOMPARE(c.position(), 1);
        QVERIFY(!stored(db(), "BankAccounts", "BKACCNT", m_id["a123"]).isValid());
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", m_id["b123"]).toString(), QStringLiteral("123"));  // bob's stays
        c.last();
        c.remove();
        QCOMPARE(c.rowId(), m_id["a555aard"]);  // the new last row
        QCOMPARE(c.count(), 4);
        checkOrder(c);
        while (!c.isEmpty()) c.remove();
        QVERIFY(c.bof() && c.eof());
        QCOMPARE(c.position(), -1);
        QCOMPARE(rowCount(db(), "BankAccounts"), 4);
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter(kAlice)), 0);
    }

    void setOrderKeepsCurrentRow() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        QCOMPARE(c.position(), 2);
        c.setOrder(QStringLiteral("BKBANK;BKACCNT"));
        QCOMPARE(c.order(), QStringLiteral("BKBANK;BKACCNT"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        QCOMPARE(c.position(), 2);  // null, Aardvark, Alpha Bank
        checkOrder(c);
        c.setOrder(QStringLiteral("BKDESC"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        checkOrder(c);

        // Changing the order while a row is edited keeps the edit on that row.
        c.edit();
        c.setValue("BKDESC", "edited");
        c.setOrder(QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        QCOMPARE(c.position(), 2);
        QVERIFY(c.post());
        QCOMPARE(stored(db(), "BankAccounts", "BKDESC", m_id["a1234"]).toString(), QStringLiteral("edited"));
        QCOMPARE(db().scalar("SELECT count(*) FROM BankAccounts WHERE BKDESC = ?", {QStringLiteral("edited")}).toInt(), 1);
        c.setOrder(QStringLiteral("BKDESC"));

        // A bad order changes nothing.
        const QList<qint64> before = keysOf(c);
        QVERIFY_THROWS_EXCEPTION(DbError, c.setOrder(QStringLiteral("BKDESC;NOSUCH")));
        QCOMPARE(c.order(), QStringLiteral("BKDESC"));
        QCOMPARE(keysOf(c), before);
        QCOMPARE(c.rowId(), m_id["a1234"]);
    }

    void refreshAfterOutsideWrite() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a555mid"]));
        QCOMPARE(c.text("BKDESC"), QStringLiteral("alice 555"));
        {
            // Another connection, as another window or a second copy of the program would write.
            Database other = Database::open(m_t->path(), TestDb::key());
            TestDb::insert(other, "BankAccounts", {{"BKUSER", kAlice}, {"BKACCNT", "0"}});
            TestDb::insert(other, "BankAccounts", {{"BKUSER", "bob"}, {"BKACCNT", "1"}});
            other.run(QStringLiteral("UPDATE BankAccounts SET BKDESC = ? WHERE rowid = ?"), {QStringLiteral("changed"), m_id["a555mid"]});
            other.run(QStringLiteral("DELETE FROM BankAccounts WHERE rowid = ?"), {m_id["a12"]});
        }
        c.refresh();
        QCOMPARE(c.count(), 6);
        QCOMPARE(c.rowId(), m_id["a555mid"]);
        QCOMPARE(c.text("BKDESC"), QStringLiteral("changed"));
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"0", "123", "1234", "555", "555", "900"}));
        checkOrder(c);

        // The current row deleted elsewhere: the cursor stays at the same place in the view.
        db().run(QStringLiteral("DELETE FROM BankAccounts WHERE rowid = ?"), {m_id["a555mid"]});
        c.refresh();
        QCOMPARE(c.count(), 5);
        QCOMPARE(c.position(), 3);
        QCOMPARE(c.rowId(), m_id["a555aard"]);
        checkOrder(c);
    }

    void nullsSortFirst() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKBANK"));
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, "Aardvark", "Alpha Bank", "First Bank", "Mid", "Zeta"}));
        checkOrder(c);
        // An empty text is not null: it sorts after the nulls and before every other text.
        QVERIFY(c.moveToRowId(m_id["a12"]));
        c.edit();
        c.setValue("BKBANK", QString(""));
        QVERIFY(c.post());
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        c.edit();
        c.setValue("BKBANK", QVariant());
        QVERIFY(c.post());
        QCOMPARE(c.position(), 0);  // among the nulls, by row number: before row 5
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, kNull, "", "Aardvark", "First Bank", "Mid"}));
        checkOrder(c);
        c.open(userFilter(kAlice), QStringLiteral("BKBANK"));
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, kNull, "", "Aardvark", "First Bank", "Mid"}));
    }

    void valueAtForGrid() {
        // Enough rows that a grid reads several blocks, in any order.
        const TableDef& ex = Schema::table(QStringLiteral("Expenses"));
        Transaction seeding(db());
        for (int i = 0; i < 300; ++i)
            m_t->insert("Expenses", {{"EXUSER", i % 3 == 2 ? QString("bob") : kAlice},
                                     {"EXTRAN", QString::number(i).rightJustified(10)},
                                     {"EXPAYEE", QStringLiteral("payee %1").arg((i * 37) % 101)},
                                     {"EXAMOUNT", i * 1.25}});
        seeding.commit();
        const Filter alice{{"EXUSER", FilterOp::Eq, kAlice}};
        TableCursor c(db(), ex);
        c.open(alice, QStringLiteral("EXUSER;EXPAYEE"));
        QCOMPARE(c.count(), 200);
        Statement st = db().prepare(
            QStringLiteral("SELECT rowid, EXTRAN, EXPAYEE, EXAMOUNT FROM Expenses WHERE EXUSER = ? ORDER BY EXUSER, EXPAYEE, rowid"));
        st.bind(1, kAlice);
        std::vector<QVariantList> rows;
        while (st.step()) rows.push_back({st.value(0), st.value(1), st.value(2), st.value(3)});
        QCOMPARE(int(rows.size()), 200);

        QList<int> positions;
        for (int i = 0; i < 200; ++i) positions << (i * 73) % 200;  // scattered, every position once
        const int tran = ex.require("EXTRAN"), payee = ex.require("EXPAYEE"), amount = ex.require("EXAMOUNT"),
                  id = ex.require("ID");
        for (int p : positions) {
            QCOMPARE(c.rowIdAt(p), rows[size_t(p)][0].toLongLong());
            QCOMPARE(c.valueAt(p, id), rows[size_t(p)][0]);
            QCOMPARE(c.valueAt(p, tran), rows[size_t(p)][1]);
            QCOMPARE(c.valueAt(p, payee), rows[size_t(p)][2]);
            QCOMPARE(c.valueAt(p, amount), rows[size_t(p)][3]);
        }
        QVERIFY(!c.valueAt(200, tran).isValid());
        QVERIFY(!c.valueAt(-1, tran).isValid());
        QVERIFY(!c.valueAt(0, 999).isValid());

        // While a row is edited the grid shows the edit at its place; the other rows are untouched.
        QVERIFY(c.moveTo(150));
        c.edit();
        c.setValue("EXPAYEE", "typing");
        QCOMPARE(c.valueAt(150, payee).toString(), QStringLiteral("typing"));
        QCOMPARE(c.valueAt(149, payee), rows[149][2]);
        c.cancel();
        QCOMPARE(c.valueAt(150, payee), rows[150][2]);
        // A new row is not in the view until it is posted: the grid still shows the stored rows.
        c.append();
        c.setValue("EXPAYEE", "new");
        QCOMPARE(c.valueAt(150, payee), rows[150][2]);
        QCOMPARE(c.text("EXPAYEE"), QStringLiteral("new"));
        c.cancel();
    }

    void misuse_data() {
        QTest::addColumn<int>("action");
        const char* const names[] = {
            "open: unknown filter column", "open: unknown order column", "open: order with SQL in it",
            "open: lower-case column name", "setOrder: unknown column", "locate: unknown column",
            "value: unknown column", "setValue: unknown column", "setValue: not editing",
            "isModified: unknown column", "unknown table"};
        for (int i = 0; i < int(std::size(names)); ++i) QTest::newRow(names[i]) << i;
    }
    // A name that is not in the table's definition is refused before any SQL is built from it.
    void misuse() {
        QFETCH(int, action);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveTo(2));
        const QList<qint64> before = keysOf(c);
        try {
            switch (action) {
            case 0: c.open({{"BKOWNER", FilterOp::Eq, kAlice}}, "BKUSER"); break;
            case 1: c.open(userFilter(kAlice), "BKUSER;BKNUMBER"); break;
            case 2: c.open(userFilter(kAlice), "BKUSER\" DESC; DROP TABLE \"BankAccounts"); break;
            case 3: c.open(userFilter(kAlice), "bkuser;bkaccnt"); break;
            case 4: c.setOrder("BKUSER;rowid"); break;
            case 5: c.locate({{"BKACCNT", "123"}, {"BKNUMBER", "123"}}); break;
            case 6: c.value("BKNUMBER"); break;
            case 7: c.edit(); c.setValue("BKNUMBER", "1"); break;
            case 8: c.setValue("BKACCNT", "1"); break;
            case 9: c.isModified("BKNUMBER"); break;
            case 10: TableCursor(db(), QStringLiteral("BankAccounts; DROP TABLE Users")); break;
            }
            QFAIL("a name outside the definitions was accepted");
        } catch (const DbError& e) {
            // The engine would report Generic ("no such column"): Misuse shows the check came first.
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        if (c.isEditing()) c.cancel();
        QVERIFY(c.isOpen());
        QCOMPARE(keysOf(c), before);
        QCOMPARE(c.order(), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.position(), 2);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        QCOMPARE(rowCount(db(), "Users"), 0);
    }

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

QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
