// The archived history inquiry without a window: the archived transactions beside each history row are those
// of its holding only (company, account and name); the four orders; the latest-rows view switched on and off
// twice; the find; the delete that asks, keeps the archived transactions, and hands the latest mark on.
#include "SignedOnUser.h"
#include "core/inquiries/ArchivedHistoryRules.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace A = col::InvestHistArch;
namespace TA = col::InvestTranArch;
using Sort = ArchivedHistoryRules::Sort;

namespace {

struct Hist {
    int tran;
    QString company, account, name, day;
    bool latest = false;
};

// Oak Corp lived in two accounts of Aspen; Cedar Fund in one of Granite, with a quote in its name.
const std::vector<Hist> kHistory{
    {3, "Aspen", "BR-2", "Oak Corp", "20200201"},
    {1, "Granite", "BR-1", "Cedar's Fund", "20190115"},
    {7, "Aspen", "BR-2", "Oak Corp", "20200401", true},
    {2, "Granite", "BR-1", "Cedar's Fund", "20190301"},
    {5, "Aspen", "BR-3", "Oak Corp", "20210110"},
    {8, "Granite", "BR-1", "Cedar's Fund", "20190601", true},
    {9, "Aspen", "BR-3", "Oak Corp", "20210315", true},
};

QString number(int n) { return QStringLiteral("%1").arg(n, 10); }

}  // namespace

class TstArchivedHistory final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;
    std::unique_ptr<ArchivedHistoryRules> r;

    void tran(int n, const QString& company, const QString& account, const QString& name, const QString& day, const QString& user = "bob") {
        tbtest::TestDb::insert(f->db, TA::kTable, {{TA::VRUSER, user}, {TA::VRTRAN, number(n)}, {TA::VRCOMPANY, company},
                                                   {TA::VRACCOUNT, account}, {TA::VRNAME, name}, {TA::VRYRMNTHDY, day}});
    }
    // The transaction numbers of the rows as the cursor holds them, from its first.
    static QList<int> numbers(TableCursor& c, const QString& column) {
        QList<int> out;
        c.first();
        for (int i = 0; i < c.count(); ++i, c.next()) out << c.text(column).trimmed().toInt();
        return out;
    }
    int shownTran() { return r->cursor()->text(A::VHTRAN).trimmed().toInt(); }

private slots:
    void init() {
        f = std::make_unique<tbtest::SignedOnUser>();
        for (const Hist& h : kHistory)
            tbtest::TestDb::insert(f->db, A::kTable, {{A::VHUSER, "bob"}, {A::VHTRAN, number(h.tran)}, {A::VHCOMPANY, h.company},
                                                      {A::VHACCOUNT, h.account}, {A::VHNAME, h.name}, {A::VHDESC, "desc " + h.name},
                                                      {A::VHYRMNTHDY, h.day}, {A::VHQRYMARK, h.latest ? "*" : ""}});
        tbtest::TestDb::insert(f->db, A::kTable, {{A::VHUSER, "eve"}, {A::VHTRAN, number(4)}, {A::VHCOMPANY, "Aspen"},
                                                  {A::VHACCOUNT, "BR-2"}, {A::VHNAME, "Oak Corp"}, {A::VHQRYMARK, "*"}});
        tran(11, "Aspen", "BR-2", "Oak Corp", "20200201");
        tran(12, "Aspen", "BR-2", "Oak Corp", "20200401");
        tran(13, "Aspen", "BR-3", "Oak Corp", "20210110");
        tran(14, "Granite", "BR-1", "Cedar's Fund", "20190115");
        tran(15, "Granite", "BR-2", "Cedar's Fund", "20190115");  // same name, another account
        tran(16, "Aspen", "BR-2", "Oak Corp", "20200301", "eve");
        r = std::make_unique<ArchivedHistoryRules>(f->state, f->ask);
        QVERIFY(r->open().ok);
    }
    void cleanup() {
        r.reset();
        f.reset();
    }

    void transactionsFollowTheHoldingInView() {
        QCOMPARE(shownTran(), 1);  // the first row in number order
        const std::map<int, QList<int>> expected{{1, {14}}, {2, {14}}, {3, {11, 12}}, {5, {13}}, {7, {11, 12}}, {8, {14}}, {9, {13}}};
        for (int i = 0; i < 7; ++i) {
            const int at = shownTran();
            QCOMPARE(numbers(*r->holdingTransactions(), TA::VRTRAN), expected.at(at));
            QCOMPARE(r->holdingLabel(), r->cursor()->text(A::VHNAME) + " - desc " + r->cursor()->text(A::VHNAME));
            QVERIFY(r->navigate(DataRules::Move::Next).ok);
        }
        QCOMPARE(r->cursor()->count(), 7);  // eve's row is not among them
    }

    // Rows equal in the columns of an order keep the order they were stored in.
    void orders_data() {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("number") << int(Sort::Number) << QList<int>{1, 2, 3, 5, 7, 8, 9};
        QTest::newRow("date") << int(Sort::Date) << QList<int>{1, 2, 8, 3, 7, 5, 9};
        QTest::newRow("company") << int(Sort::Company) << QList<int>{3, 7, 5, 9, 1, 2, 8};
        QTest::newRow("name") << int(Sort::Name) << QList<int>{1, 2, 8, 3, 7, 5, 9};
    }
    void orders() {
        QFETCH(int, sort);
        QFETCH(QList<int>, expected);
        QVERIFY(r->setSort(Sort(sort)).ok);
        QCOMPARE(numbers(*r->cursor(), A::VHTRAN), expected);
    }

    void latestRowsOnAndOffTwice() {
        QVERIFY(r->setSort(Sort::Date).ok);
        for (int round = 0; round < 2; ++round) {
            QVERIFY(r->setLatestOnly(true).ok);
            QCOMPARE(numbers(*r->cursor(), A::VHTRAN), (QList<int>{8, 7, 9}));
            QVERIFY(r->setLatestOnly(false).ok);
            QCOMPARE(r->cursor()->position(), 0);
            QCOMPARE(numbers(*r->cursor(), A::VHTRAN), (QList<int>{1, 2, 8, 3, 7, 5, 9}));
            QCOMPARE(r->sort(), Sort::Date);
        }
    }

    void findsInTheOrderOfItsColumn() {
        bool found = false;
        QVERIFY(r->findIn(int(Sort::Name), "Oak", &found).ok);
        QVERIFY(found);
        QCOMPARE(shownTran(), 3);
        QCOMPARE(numbers(*r->holdingTransactions(), TA::VRTRAN), (QList<int>{11, 12}));
        QVERIFY(r->findIn(int(Sort::Date), "2021", &found).ok);
        QCOMPARE(shownTran(), 5);
        QVERIFY(r->findIn(int(Sort::Company), "Zeta", &found).ok);
        QVERIFY(!found);
        QCOMPARE(shownTran(), 5);
    }

    void deleteAsksKeepsTransactionsAndHandsOnTheMark() {
        // Onto Cedar's Fund's latest row (8).
        QVERIFY(r->findIn(int(Sort::Number), number(8)).ok);
        QCOMPARE(shownTran(), 8);
        f->ask.answers = {false};
        QVERIFY(r->deleteCurrent().ok);
        QCOMPARE(f->ask.shown.last(), QString("Do You want to Delete this Archived Investment Transacton - 8 ?"));
        QCOMPARE(f->scalar("SELECT count(*) FROM InvestHistArch WHERE VHUSER = 'bob'").toInt(), 7);

        f->ask.answers = {true};
        QVERIFY(r->deleteCurrent().ok);
        QCOMPARE(f->scalar("SELECT count(*) FROM InvestHistArch WHERE VHUSER = 'bob'").toInt(), 6);
        QCOMPARE(f->scalar("SELECT count(*) FROM InvestTranArch").toInt(), 6);
        // The holding's row that is now its latest carries the mark; no other row took it.
        QCOMPARE(f->scalar("SELECT trim(VHTRAN) FROM InvestHistArch WHERE VHNAME = ? AND VHQRYMARK = '*'", {"Cedar's Fund"}).toInt(), 2);
        QCOMPARE(f->scalar("SELECT count(*) FROM InvestHistArch WHERE VHQRYMARK = '*'").toInt(), 4);
        QCOMPARE(shownTran(), 9);  // the row that followed it
        QCOMPARE(r->cursor()->count(), 6);
    }

    void anEmptyArchiveOpensWithoutARow() {
        f->db.run("DELETE FROM InvestHistArch");
        QVERIFY(r->open().ok);
        QVERIFY(r->cursor()->isEmpty());
        QVERIFY(!r->isNewRow());
        QVERIFY(r->holdingLabel().isEmpty());
        QVERIFY(r->deleteCurrent().ok);
        QVERIFY(r->setLatestOnly(true).ok);
        QVERIFY(r->cursor()->isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstArchivedHistory)
#include "tst_archivedhistory.moc"
