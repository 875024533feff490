// What the table cursor suites share: a test database with ten bank accounts of three users, Alice's
// expenses in long runs of equal keys, and the checks that compare the cursor's view with a fresh query.
#pragma once

#include "TestDb.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QtTest>

namespace cursortest {

using namespace tb;

inline const QString kAlice = QStringLiteral("alice");
inline const QString kNull = QStringLiteral("<null>");

inline QString shown(const QVariant& v) { return (!v.isValid() || v.isNull()) ? kNull : v.toString(); }

// One column over every row of the view, as a grid reads it.
inline QStringList columnOf(const TableCursor& c, const QString& column) {
    QStringList out;
    const int col = c.table().require(column);
    for (int i = 0; i < c.count(); ++i) out << shown(c.valueAt(i, col));
    return out;
}

inline QList<qint64> keysOf(const TableCursor& c) {
    QList<qint64> out;
    for (int i = 0; i < c.count(); ++i) out << c.rowIdAt(i);
    return out;
}

// The row numbers a fresh query gives for equality filters and an order, ties broken by row number.
inline QList<qint64> freshOrder(Database& db, const TableDef& t, const Filter& filter, const QString& order) {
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

inline QVariant stored(Database& db, const QString& table, const QString& column, qint64 rowId) {
    const TableDef& t = Schema::table(table);
    return db.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(t.quoted(column), t.name()), {rowId});
}

inline int rowCount(Database& db, const QString& table) {
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(Schema::table(table).name())).toLongLong());
}

inline Filter userFilter(const QString& user) { return {{QStringLiteral("BKUSER"), FilterOp::Eq, user}}; }


class CursorFixture : public QObject {
protected:
    using TestDb = tbtest::TestDb;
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

    // Ten bank accounts of three users, named in m_id.
    void setUp() {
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
    void tearDown() { m_t.reset(); }
};

}  // namespace cursortest
