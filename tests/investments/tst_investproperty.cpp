// After a few hundred seeded random posts, edits, deletes, transfers and synchronisations: every holding's
// history is what its transactions give when played at average cost (and what the synchronisation rebuilds,
// which changes nothing), the summary is what a rebuild makes, every account's balance is the sum of its
// holdings' latest amounts, and every money-market balance is its opening amount moved by the purchases and
// sales stored in it, never below zero, with the bank account that mirrors it equal. Every refusal leaves
// every table as it was. An archive at the end moves rows without losing any, and all of this still holds.
#include "InvestFixture.h"

#include "core/investments/InvestArchive.h"
#include "core/investments/InvestReason.h"

#include <QtTest>

#include <map>
#include <random>

using namespace tb;
using namespace tbtest;

namespace {

// HS-7 is the one account without a mirrored bank money market; randomHistory gives only the other
// two an "MM-" bank account.
const QStringList kAccounts{QStringLiteral("BR-1"), QStringLiteral("BR-2"), QStringLiteral("HS-7")};
const QStringList kNames{QStringLiteral("Cedar Fund"), QStringLiteral("Oak Bond"), QStringLiteral("Pine Stock"),
                         QStringLiteral("Elm Trust"), QStringLiteral("Birch Index")};
// These are the opening money-market amounts. checkAll expects each money market to equal its
// opening amount moved by the purchases and sales.
const std::map<QString, double> kOpening{{QStringLiteral("BR-1"), 40000}, {QStringLiteral("BR-2"), 4000},
                                         {QStringLiteral("HS-7"), 150000}};

}  // namespace

// The class is a property test. A seeded random stream of posts, edits, deletes and
// synchronisations runs against a fixture, and checkAll rechecks the whole book every 100
// operations and again after an archive.
class TestInvestProperty : public QObject {
    Q_OBJECT

    InvestFixture* f = nullptr;
    // The generator is reseeded from each data row, so a failing run can be replayed exactly by
    // its seed.
    std::mt19937 rng;
    // pick returns a uniform integer from 0 to n - 1, so n must be at least 1. Callers guard
    // against empty lists: for example, ids.empty() forces kind 0.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // The weights add up to 100, so one pick(100) walks the cumulative ranges. For example, r = 70
    // leaves 30 after Purchase and 5 after Sell, and 5 < 8 gives Dividend.
    QString reason() {
        static const std::vector<std::pair<InvestReason, int>> weights{
            {InvestReason::Purchase, 40}, {InvestReason::Sell, 25},       {InvestReason::Dividend, 8},
            {InvestReason::Split, 3},     {InvestReason::SplitOff, 4},    {InvestReason::Rename, 3},
            {InvestReason::Merger, 3},    {InvestReason::TransferFrom, 7}, {InvestReason::TransferTo, 7}};
        int r = pick(100);
        for (const auto& [reason, w] : weights) {
            if (r < w) return investReasonText(reason);
            r -= w;
        }
        // This is only a fallback. Since the weights add up to 100 and r is below 100, the loop
        // always returns first.
        return investReasonText(InvestReason::Purchase);
    }
    // Days fall from 2015-01-01 up to 2189 days later, which is late 2020. This keeps them before
    // the 2021-06-30 sell-outs done before the archive.
    QString day() { return QDate(2015, 1, 1).addDays(pick(6 * 365)).toString(Qt::ISODate); }
    // One quantity in four is a half share (0.5 to 399.5). The rest are whole shares from 1 to
    // 150.
    double quantity() { return pick(4) == 0 ? pick(400) + 0.5 : pick(150) + 1; }
    // Prices are whole cents from 1.00 to 100.99.
    double price() { return (pick(10000) + 100) / 100.0; }

    InvestTransaction fresh() {
        InvestTransaction t = InvestFixture::tx(reason(), quantity(), price(), day(), kNames[pick(kNames.size())],
                                                kAccounts[pick(kAccounts.size())]);
        // About one new transaction in six carries a 3/8 fraction, so fractional signed prices
        // reach the history.
        if (pick(6) == 0) t.fraction = QStringLiteral("3/8");
        return t;
    }
    // These are the IDs of every working transaction in ascending order. Edit and delete pick a
    // random one from this list.
    std::vector<qint64> stored() {
        std::vector<qint64> ids;
        Statement st = f->db.prepare(QStringLiteral("SELECT ID FROM InvestTransact ORDER BY ID"));
        while (st.step()) ids.push_back(st.int64(0));
        return ids;
    }

    // UNION drops duplicate keys and also yields holdings that have only history rows left, so
    // checkHolding can catch history rows without transactions.
    std::vector<HoldingKey> holdings() {
        std::vector<HoldingKey> out;
        Statement st = f->db.prepare(QStringLiteral("SELECT VRCOMPANY, VRACCOUNT, VRNAME FROM InvestTransact UNION "
                                                    "SELECT VHCOMPANY, VHACCOUNT, VHNAME FROM InvestHistory"));
        while (st.step()) out.push_back({st.text(0), st.text(1), st.text(2)});
        return out;
    }

    // Two sums of the same amounts, added in another order: equal but for the last binary digits.
    static bool same(double a, double b) { return std::abs(a - b) < 1e-6; }

    // The holding played at average cost, written here apart from the posting's own rebuild.
    void checkHolding(const HoldingKey& h) {
        // The holding's transactions are replayed in date-key order, with ties broken by history
        // number, which is the order their history rows are expected to follow.
        std::vector<InvestTransaction> trans = InvestTransactStore::ofHolding(f->db, QStringLiteral("ann"), h);
        std::sort(trans.begin(), trans.end(), [](const InvestTransaction& a, const InvestTransaction& b) {
            return a.dateKey != b.dateKey ? a.dateKey < b.dateKey : a.histTran < b.histTran;
        });
        // There must be exactly one history row per transaction, checked before walking them one
        // by one.
        const int rows = f->scalar(QStringLiteral("SELECT count(*) FROM InvestHistory WHERE VHCOMPANY = ? AND VHACCOUNT = ? "
                                                  "AND VHNAME = ?"),
                                   {h.company, h.account, h.name})
                             .toInt();
        QCOMPARE(rows, int(trans.size()));
        double q = 0, cost = 0;
        for (size_t i = 0; i < trans.size(); ++i) {
            const InvestTransaction& t = trans[i];
            const InvestReason r = *investReasonFrom(t.reason);
            // A stored amount must be the quantity times the signed price, so sales and transfers
            // out carry negative amounts.
            QCOMPARE(t.amount, t.quantity * t.signedPrice);
            // A split sets the share count and keeps the cost. For example, 10 shares costing 100
            // split into 20 still cost 100.
            if (r == InvestReason::Split) {
                q = t.quantity;  // the same cost over the new number of shares
            } else if (isOutgoing(r)) {
                QVERIFY2(t.quantity <= q + 1e-6, "a sale exceeds what is held");
                cost -= cost * t.quantity / q;
                q -= t.quantity;
            } else {
                q += t.quantity;
                cost += t.amount;
            }
            // Once the holding falls below a millionth of a share, both count and cost reset to
            // zero, so no rounding remainder carries into a later purchase.
            if (q < 1e-6) q = cost = 0;
            Statement st = f->db.prepare(QStringLiteral("SELECT VHPQTY, VHAMOUNT, VHQRYMARK, VHPRSLTRAN, VHCOMPANY, VHACCOUNT, "
                                                        "VHNAME FROM InvestHistory WHERE VHUSER = 'ann' AND VHTRAN = ?"));
            st.bind(1, t.histTran);
            QVERIFY2(st.step(), "a transaction without its history row");
            QVERIFY(std::abs(st.real(0) - q) < 1e-6);
            // The stored amount is compared with the cost floored at zero, within the tolerance of
            // same().
            QVERIFY(same(st.real(1), std::max(0.0, cost)));
            // Only the holding's last row carries the "*" latest mark; every earlier row has an
            // empty mark.
            QCOMPARE(st.text(2), i + 1 == trans.size() ? QStringLiteral("*") : QString());
            // Each history row points back to its transaction's number through VHPRSLTRAN.
            QCOMPARE(st.text(3), t.tran);
            QCOMPARE(HoldingKey({st.text(4), st.text(5), st.text(6)}), h);
        }
    }

    // Compares two snapshots and names the first row that differs.
    static void sameRows(const QString& actual, const QString& expected) {
        // Lines are compared in order first, so a failure shows the first differing row before the
        // row counts are compared.
        const QStringList a = actual.split(QLatin1Char('\n')), e = expected.split(QLatin1Char('\n'));
        for (int i = 0; i < std::min(a.size(), e.size()); ++i) QCOMPARE(a[i], e[i]);
        QCOMPARE(a.size(), e.size());
    }

    // Four things are checked here: every holding against an independent replay; then that
    // synchronising every holding and rebuilding the summary in its stored order change nothing;
    // then each account's balance and money market.
    void checkAll(int round) {
        const QString context = QStringLiteral("after operation %1").arg(round);
        for (const HoldingKey& h : holdings()) {
            checkHolding(h);
            // A failed QCOMPARE returns only from checkHolding. This warning names the operation
            // and holding before the next holding is checked.
            if (QTest::currentTestFailed()) qWarning("%s, holding %s / %s", qPrintable(context), qPrintable(h.account),
                                                     qPrintable(h.name));
        }
        const QString before = f->snapshot();
        // A snapshot after synchronising every holding must equal the one before, and so must a
        // snapshot after the summary rebuild.
        for (const HoldingKey& h : holdings()) QVERIFY(f->posting().SynchronizeHolding(h).ok);
        sameRows(f->snapshot(), before);
        InvestSummaryUpkeep upkeep = f->upkeep();
        upkeep.rebuild(upkeep.storedOrder());
        sameRows(f->snapshot(), before);
        QCOMPARE(upkeep.duplicateMarks(), 0);

        for (const QString& a : kAccounts) {
            // TOTAL gives 0.0 when no row matches, so an account with no latest rows is expected
            // to have a balance of zero.
            const double latest = f->scalar(QStringLiteral("SELECT TOTAL(VHAMOUNT) FROM InvestHistory WHERE VHACCOUNT = ? "
                                                           "AND VHQRYMARK = '*'"),
                                            {a})
                                      .toDouble();
            QVERIFY(same(f->accountBalance(a), latest));
            // Archived purchases and sales moved the money market as much as those still in the working table.
            const double moved =
                f->scalar(QStringLiteral("SELECT TOTAL(-VRAMOUNT) FROM (SELECT VRAMOUNT, VRACCOUNT, VRTRANTYPE FROM "
                                         "InvestTransact UNION ALL SELECT VRAMOUNT, VRACCOUNT, VRTRANTYPE FROM "
                                         "InvestTranArch) WHERE VRACCOUNT = ? AND VRTRANTYPE IN ('Purchase', 'Sell')"),
                          {a})
                    .toDouble();
            const double mm = f->moneyMarket(a);
            QVERIFY(same(mm, kOpening.at(a) + moved));
            QVERIFY(toCents(mm) >= 0);
            // Only the mirrored accounts have a bank money market to compare; HS-7 is skipped.
            if (a != QLatin1String("HS-7")) QCOMPARE(f->bankBalance(QStringLiteral("MM-") + a), mm);
        }
    }

private slots:
    // Each row is a seed, a number of operations and whether the summary is kept by name and
    // company rather than by name alone.
    void randomHistory_data() {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("operations");
        QTest::addColumn<bool>("byCompany");
        QTest::newRow("summary by name") << 20240613u << 400 << false;
        QTest::newRow("summary by name/company") << 77u << 300 << true;
    }
    void randomHistory() {
        QFETCH(unsigned, seed);
        QFETCH(int, operations);
        QFETCH(bool, byCompany);
        InvestFixture fixture;
        f = &fixture;
        rng.seed(seed);
        // Turning off synchronous writes only speeds up the hundreds of commits; nothing here
        // checks durability.
        f->db.exec(QStringLiteral("PRAGMA synchronous = OFF"));  // hundreds of commits, none of them about the disk
        f->state.USEINVSTACCNTMM_FLG = true;
        for (const QString& a : kAccounts) {
            const bool mirrored = a != QLatin1String("HS-7");
            // The bank account is created before the investment account that names it as its money
            // market.
            if (mirrored) f->bank(QStringLiteral("MM-") + a, kOpening.at(a));
            f->account(a, a.startsWith(QLatin1String("BR")) ? QStringLiteral("Granite Brokerage") : QStringLiteral("Harbor"),
                       kOpening.at(a), mirrored ? QStringLiteral("MM-") + a : QString());
        }
        if (byCompany) {
            // This purchase is dated 2014-12-31, before any random date. It gives the rebuild a
            // row, so the summary is put into name/company order before the random operations run.
            f->posted(InvestFixture::tx(QStringLiteral("Purchase"), 1, 1, QStringLiteral("2014-12-31")));
            f->upkeep().rebuild(InvestSummaryUpkeep::Order::ByNameCompany);
        }

        std::map<QString, int> done, refused;
        for (int op = 1; op <= operations; ++op) {
            const std::vector<qint64> ids = stored();
            // With nothing stored, every operation is a new post. Otherwise the split is 50% new,
            // 30% edit, 15% delete and 5% synchronise.
            const int kind = ids.empty() ? 0 : pick(100);
            // This snapshot is taken before the operation, so a refusal can be proven to have
            // changed nothing.
            const QString before = f->snapshot();
            Outcome o;
            QString what;
            if (kind < 50) {
                InvestTransaction t = fresh();
                InvestPostOptions options;
                // Half of the Transfer To posts also ask to move later rows from a random account,
                // after a random date key in yyyyMMdd form; these are counted as "transfer".
                if (t.reason == QLatin1String("Transfer To") && pick(2) == 0) {
                    options.moveLaterFromAccount = kAccounts[pick(kAccounts.size())];
                    options.moveLaterAfterKey = QDate::fromString(day(), Qt::ISODate).toString(QStringLiteral("yyyyMMdd"));
                    what = QStringLiteral("transfer");
                } else {
                    what = QStringLiteral("new");
                }
                o = f->posting().post(t, options);
            } else if (kind < 80) {
                // A random stored transaction is reloaded, one of its fields is changed, and it is
                // posted again as an edit.
                InvestTransaction t = *InvestTransactStore::load(f->db, ids[size_t(pick(int(ids.size())))]);
                switch (pick(6)) {
                case 0: t.quantity = quantity(); break;
                case 1: t.price = price(); break;
                case 2: t.date = QDateTime(QDate::fromString(day(), Qt::ISODate), QTime(0, 0)); break;
                case 3: t.account = kAccounts[pick(kAccounts.size())]; break;
                case 4: t.name = kNames[pick(kNames.size())]; break;
                default: t.reason = reason(); break;
                }
                what = QStringLiteral("edit");
                o = f->posting().post(t);
            } else if (kind < 95) {
                what = QStringLiteral("delete");
                o = f->posting().remove(ids[size_t(pick(int(ids.size())))]);
            } else {
                const std::vector<HoldingKey> hs = holdings();
                what = QStringLiteral("synchronise");
                // The holdings list cannot be empty here: kind is only above 0 when transactions
                // are stored, and every stored transaction's key is in the union.
                o = f->posting().SynchronizeHolding(hs[size_t(pick(int(hs.size())))]);
            }
            if (o.ok) {
                ++done[what];
            } else {
                ++refused[what];
                // A refused operation of any kind must leave every table exactly as its snapshot
                // was before the operation.
                QCOMPARE(f->snapshot(), before);
            }
            // The full check is expensive, so it runs every 100 operations and after the last one.
            // The test stops at the first failing check so that later noise does not bury it.
            if (op % 100 == 0 || op == operations) {
                checkAll(op);
                if (QTest::currentTestFailed()) return;
            }
        }
        // Archiving what was sold out by the middle of the years moves rows without losing or making any,
        // and leaves the books as consistent as before.
        const auto rowsAndAmounts = [this] {
            // Row counts plus amount totals of the working and archive tables form one figure. A
            // move between the tables leaves it unchanged, while losing, duplicating or altering
            // rows moves it.
            return f->scalar(QStringLiteral("SELECT (SELECT count(*) + TOTAL(VRAMOUNT) FROM InvestTransact) + "
                                            "(SELECT count(*) + TOTAL(VRAMOUNT) FROM InvestTranArch)"))
                .toDouble();
        };
        // Three holdings still held are sold out after every other date, so that they archive.
        int soldOut = 0;
        // Up to three holdings that still hold more than one share are sold out on 2021-06-30,
        // after every date the random loop drew.
        for (const HoldingKey& h : holdings()) {
            const HistoryValues last = f->latest(h.name, h.account);
            if (last.quantity <= 1.0 || soldOut == 3) continue;
            InvestTransaction sale = InvestFixture::tx(QStringLiteral("Sell"), last.quantity, price(),
                                                       QStringLiteral("2021-06-30"), h.name, h.account);
            // A sale can be refused; only an accepted one counts toward soldOut.
            if (f->posting().post(sale).ok) ++soldOut;
        }
        QVERIFY(soldOut > 0);
        const double beforeArchive = rowsAndAmounts();
        ArchivePlan moved;
        // The cut-off key is later than the sales' 20210630 date key, so the sold-out holdings
        // qualify for the archive.
        QVERIFY(InvestArchive(f->db, QStringLiteral("ann")).archive(QStringLiteral("20210631"), &moved).ok);
        // At least the holdings sold out above must have moved into the archive.
        QVERIFY(moved.holdings >= soldOut);
        QVERIFY(same(rowsAndAmounts(), beforeArchive));
        // The same invariants must hold after the archive. The operation number passed is one past
        // the last random one, so warnings point to the archive.
        checkAll(operations + 1);
        if (QTest::currentTestFailed()) return;
        qInfo("archived %d holdings: %d transactions, %d history rows", moved.holdings, moved.transactions,
              moved.historyRows);

        int posted = 0;
        for (const auto& [what, n] : done) posted += n;
        // These are floors on what the run did: more than half the operations accepted, more than
        // ten deletes, at least one transfer and more than ten refusals. They ensure each path was
        // actually exercised for the seed.
        QVERIFY(posted > operations / 2);
        QVERIFY(done[QStringLiteral("delete")] > 10);
        QVERIFY(done[QStringLiteral("transfer")] > 0);
        QVERIFY(refused[QStringLiteral("new")] + refused[QStringLiteral("edit")] + refused[QStringLiteral("delete")] > 10);
        qInfo("done: new %d, edit %d, delete %d, transfer %d; refused: new %d, edit %d, delete %d",
              done[QStringLiteral("new")], done[QStringLiteral("edit")], done[QStringLiteral("delete")],
              done[QStringLiteral("transfer")], refused[QStringLiteral("new")], refused[QStringLiteral("edit")],
              refused[QStringLiteral("delete")]);
    }
};

QTEST_GUILESS_MAIN(TestInvestProperty)
#include "tst_investproperty.moc"
