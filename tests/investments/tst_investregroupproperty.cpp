// After a few hundred seeded random purchases, sales, price points, renames, merges of holdings and of
// accounts, account number changes and archive runs: every account's balance is the sum of its holdings'
// latest amounts, the summary is what a rebuild makes of the history, the history is what playing the
// holdings again makes, the money market of all accounts together is what the purchases and sales moved
// (mirrored where a bank account keeps it), and the archived and working transactions are exactly those
// there were plus the ones each operation wrote. Renames and merges move no money between the accounts.
#include "InvestFixture.h"

#include "core/investments/InvestArchive.h"
#include "core/investments/InvestRegroup.h"

#include <QtTest>

#include <algorithm>
#include <map>
#include <random>
#include <set>

using namespace tb;
using namespace tbtest;

namespace {

const QStringList kNames{QStringLiteral("Cedar Fund"), QStringLiteral("Oak Bond"), QStringLiteral("Pine Stock"),
                         QStringLiteral("Elm Trust"), QStringLiteral("Birch Index")};
const QString kMirror = QStringLiteral("MM-BR-1");
// An account no operation chooses: with a summary by holding, its holding keeps one labelled row in the summary
// (a summary left without rows reads as built by name, whatever it was built as).
const QString kKept = QStringLiteral("KP-0");

}  // namespace

class TestInvestRegroupProperty : public QObject {
    Q_OBJECT

    InvestFixture* f = nullptr;
    std::mt19937 rng;
    double opening = 0;  // the money market the accounts were opened with, together
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    QDate day() { return QDate(2015, 1, 1).addDays(pick(7 * 365)); }

    QStringList accounts() {
        QStringList out;
        Statement st = f->db.prepare(QStringLiteral("SELECT VAACCOUNT FROM InvestAccounts ORDER BY VAACCOUNT"));
        while (st.step()) out << st.text(0);
        return out;
    }
    QString anyAccount() {
        QStringList a = accounts();
        a.removeAll(kKept);
        return a[pick(int(a.size()))];
    }
    QString anyName() { return pick(3) == 0 ? QStringLiteral("Name %1").arg(pick(50)) : kNames[pick(int(kNames.size()))]; }
    // The holdings with a latest row, held or not.
    std::vector<std::pair<HoldingKey, double>> holdings() {
        std::vector<std::pair<HoldingKey, double>> out;
        Statement st = f->db.prepare(QStringLiteral("SELECT VHCOMPANY, VHACCOUNT, VHNAME, VHPQTY FROM InvestHistory WHERE "
                                                    "VHQRYMARK = '*' ORDER BY VHACCOUNT, VHNAME"));
        while (st.step()) out.push_back({{st.text(0), st.text(1), st.text(2)}, st.real(3)});
        return out;
    }
    // Mostly one that holds shares: a holding sold out is refused.
    HoldingKey anyHolding() {
        auto hs = holdings();
        std::erase_if(hs, [](const auto& h) { return h.first.account == kKept; });
        auto held = hs;
        std::erase_if(held, [](const auto& h) { return h.second <= 0; });
        if (!held.empty() && pick(5) != 0) hs = held;
        return hs[size_t(pick(int(hs.size())))].first;
    }

    // Every transaction stored, working or archived: what it is, not where it is. (A number an archive took
    // away with the highest rows may be given again, so the number alone does not tell them apart.)
    std::multiset<QString> transactions() {
        std::multiset<QString> out;
        Statement st = f->db.prepare(QStringLiteral(
            "SELECT VRTRAN || '|' || VRTRANTYPE || '|' || VRNAME || '|' || VRPQTY || '|' || VRAMOUNT || '|' || VRYRMNTHDY "
            "FROM (SELECT * FROM InvestTransact UNION ALL SELECT * FROM InvestTranArch)"));
        while (st.step()) out.insert(st.text(0));
        return out;
    }
    // Whether a holding of the name (any name when empty) in the account is marked at a price point: a
    // merger into it is a transaction like any other, after which the holding is marked at its cost again.
    bool markedAtPrice(const QString& account, const QString& name = {}) {
        const QString sql = QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHACCOUNT = ? AND VHQRYMARK = '*' AND "
                                           "VHTRANTYPE = 'Chart'");
        if (name.isEmpty()) return f->scalar(sql, {account}).toInt() > 0;
        return f->scalar(sql + QStringLiteral(" AND VHNAME = ?"), {account, name}).toInt() > 0;
    }
    double total() {
        return f->scalar(QStringLiteral("SELECT TOTAL(VABALNCE) FROM InvestAccounts")).toDouble();
    }
    static bool same(double a, double b) { return std::abs(a - b) < 1e-6; }

    void checkAll(int op) {
        const QString context = QStringLiteral("after operation %1").arg(op);
        for (const QString& a : accounts()) {
            const double latest = f->scalar(QStringLiteral("SELECT TOTAL(VHAMOUNT) FROM InvestHistory WHERE VHACCOUNT = ? "
                                                           "AND VHQRYMARK = '*'"),
                                            {a})
                                      .toDouble();
            QVERIFY2(same(f->accountBalance(a), latest), qPrintable(context + QStringLiteral(", account ") + a));
        }
        QCOMPARE(f->upkeep().duplicateMarks(), 0);
        // Balances moved by many amounts and summed afresh differ in their last binary digits, which can show in
        // the sixth decimal of a snapshot: they were compared above, and are summed afresh before the snapshot.
        f->upkeep().recalculateAllAccounts();
        const QString before = f->snapshot();
        InvestSummaryUpkeep upkeep = f->upkeep();
        upkeep.rebuild(upkeep.storedOrder());
        QVERIFY2(f->snapshot() == before, qPrintable(context + QStringLiteral(": the summary kept differs from a rebuild")));
        for (const auto& [h, q] : holdings()) QVERIFY(f->posting().SynchronizeHolding(h).ok);
        QVERIFY2(f->snapshot() == before, qPrintable(context + QStringLiteral(": playing the holdings changes them")));
        // The money market of the accounts together is what they opened with, moved by purchases and sales.
        const double moved = f->scalar(QStringLiteral("SELECT TOTAL(-VRAMOUNT) FROM (SELECT VRAMOUNT, VRTRANTYPE FROM "
                                                      "InvestTransact UNION ALL SELECT VRAMOUNT, VRTRANTYPE FROM InvestTranArch) "
                                                      "WHERE VRTRANTYPE IN ('Purchase', 'Sell')"))
                                 .toDouble();
        QVERIFY(same(f->scalar(QStringLiteral("SELECT TOTAL(VAMNYMKBALC) FROM InvestAccounts")).toDouble(),
                     opening + moved));
        const QString linked =
            f->scalar(QStringLiteral("SELECT VAACCOUNT FROM InvestAccounts WHERE VAMONYMK = ?"), {kMirror}).toString();
        if (!linked.isEmpty()) QCOMPARE(f->bankBalance(kMirror), f->moneyMarket(linked));
    }

private slots:
    void randomRegroups_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("operations");
        QTest::addColumn<bool>("byCompany");
        QTest::newRow("summary by name") << 5150u << 300 << false;
        QTest::newRow("summary by name/company") << 90210u << 250 << true;
    }
    void randomRegroups() {
        QFETCH(unsigned, seed);
        QFETCH(int, operations);
        QFETCH(bool, byCompany);
        InvestFixture fixture;
        f = &fixture;
        rng.seed(seed);
        f->db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
        f->state.USEINVSTACCNTMM_FLG = true;
        f->bank(kMirror, 40000);
        f->account(QStringLiteral("BR-1"), QStringLiteral("Granite Brokerage"), 40000, kMirror);
        f->account(QStringLiteral("BR-2"), QStringLiteral("Granite Brokerage"), 30000);
        f->account(QStringLiteral("HS-7"), QStringLiteral("Harbor"), 150000);
        opening = 40000 + 30000 + 150000;
        if (byCompany) {
            f->account(kKept, QStringLiteral("Granite Brokerage"), 100);
            opening += 100;
            f->posted(InvestFixture::tx(QStringLiteral("Purchase"), 1, 1, QStringLiteral("2014-12-31"), kNames[0], kKept));
            f->upkeep().rebuild(InvestSummaryUpkeep::Order::ByNameCompany);
        }

        std::map<QString, int> done, refused;
        int numbers = 0;
        for (int op = 1; op <= operations; ++op) {
            const QString before = f->snapshot();
            const std::multiset<QString> rowsBefore = transactions();
            const double totalBefore = total();
            InvestRegroup regroup(f->db, f->state);
            regroup.setToday(day());
            // Nothing held yet: the first holdings are bought.
            const int kind = int(holdings().size()) <= (byCompany ? 1 : 0) ? 0 : pick(100);
            QString what;
            Outcome o;
            int written = 0;
            bool keepsTotal = false;  // moves no money between the accounts
            if (kind < 33) {
                what = QStringLiteral("purchase");
                InvestTransaction t = InvestFixture::tx(QStringLiteral("Purchase"), pick(100) + 1, (pick(5000) + 100) / 100.0,
                                                        day().toString(Qt::ISODate), anyName(), anyAccount());
                o = f->posting().post(t);
                written = 1;
            } else if (kind < 47) {
                what = QStringLiteral("sale");
                const HoldingKey h = anyHolding();
                const HistoryValues last = f->latest(h.name, h.account);
                const double quantity = pick(2) ? last.quantity : std::max(1.0, std::floor(last.quantity / 2));
                InvestTransaction t = InvestFixture::tx(QStringLiteral("Sell"), quantity, (pick(5000) + 100) / 100.0,
                                                        day().toString(Qt::ISODate), h.name, h.account);
                o = f->posting().post(t);
                written = 1;
            } else if (kind < 51) {
                what = QStringLiteral("price point");
                const HoldingKey h = anyHolding();
                o = f->posting().postPricePoint({h, QStringLiteral("*FINANCE"), QStringLiteral("Stock"), {}, QStringLiteral("CDF"),
                                                 day(), (pick(5000) + 100) / 100.0, {}});
            } else if (kind < 63) {
                what = QStringLiteral("rename");
                o = regroup.rename(anyHolding(), anyName());
                written = 2;
                keepsTotal = true;
            } else if (kind < 75) {
                what = QStringLiteral("merge holding");
                const QString account = anyAccount(), name = anyName();
                keepsTotal = !markedAtPrice(account, name);
                o = regroup.mergeHolding(anyHolding(), account, name);
                written = 2;
            } else if (kind < 81) {
                what = QStringLiteral("merge account");
                const QString from = anyAccount(), to = anyAccount();
                RegroupPlan plan;
                regroup.planMergeAccount(from, to, plan);
                keepsTotal = !markedAtPrice(to);
                o = regroup.mergeAccount(from, to);
                written = 2 * plan.holdings;
            } else if (kind < 86) {
                what = QStringLiteral("new number");
                o = regroup.changeAccount(anyAccount(), QStringLiteral("NR-%1").arg(++numbers));
                keepsTotal = true;
            } else if (kind < 91) {
                what = QStringLiteral("number on file");
                o = regroup.changeAccount(anyAccount(), anyAccount());
            } else if (kind < 96) {
                // An account with nothing in it keeps the merges and number changes going.
                what = QStringLiteral("new account");
                f->account(QStringLiteral("NA-%1").arg(op),
                           pick(2) ? QStringLiteral("Granite Brokerage") : QStringLiteral("Harbor"), 20000);
                opening += 20000;
            } else {
                what = QStringLiteral("archive");
                const QDate limit = day();
                const QString limitKey = *InvestArchive::limitKey(QString::number(limit.year()), limit.month());
                o = InvestArchive(f->db, QStringLiteral("ann")).archive(limitKey);
            }
            const std::multiset<QString> rowsAfter = transactions();
            if (!o.ok) {
                ++refused[what];
                QVERIFY2(f->snapshot() == before, qPrintable(what + QStringLiteral(" refused, yet wrote: ") + o.message));
                QCOMPARE(rowsAfter, rowsBefore);
                continue;
            }
            ++done[what];
            // Nothing stored is lost or changed; only the rows the operation wrote are new.
            QVERIFY2(std::includes(rowsAfter.begin(), rowsAfter.end(), rowsBefore.begin(), rowsBefore.end()),
                     qPrintable(what));
            QCOMPARE(int(rowsAfter.size()), int(rowsBefore.size()) + written);
            if (keepsTotal) QVERIFY2(moneyEqual(total(), totalBefore), qPrintable(what));
            if (op % 10 == 0 || op == operations) {
                checkAll(op);
                if (QTest::currentTestFailed()) return;
            }
        }
        for (const char* w : {"rename", "merge holding", "merge account", "new number", "number on file", "archive"})
            QVERIFY2(done[QString::fromLatin1(w)] > 0, w);
        int refusals = 0;
        for (const auto& [w, n] : refused) refusals += n;
        qInfo("done: rename %d, merge %d, account merge %d, new number %d, number on file %d, archive %d; refused %d",
              done[QStringLiteral("rename")], done[QStringLiteral("merge holding")], done[QStringLiteral("merge account")],
              done[QStringLiteral("new number")], done[QStringLiteral("number on file")], done[QStringLiteral("archive")],
              refusals);
    }
};

QTEST_GUILESS_MAIN(TestInvestRegroupProperty)
#include "tst_investregroupproperty.moc"
