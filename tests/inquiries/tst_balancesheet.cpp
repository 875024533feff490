// The balance sheet's rules on a user's own database: the investment accounts brought up to date from
// their holdings in one transaction (or not at all), the two lists and their totals to the cent, the
// printed lines, and a list that cannot be read told rather than shown as nothing.
#include "SignedOnUser.h"
#include "core/inquiries/BalanceSheet.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace B = col::BankAccounts;
namespace V = col::InvestAccounts;
namespace H = col::InvestHistory;

namespace {

// A holding's latest history row: what it is worth now counts in its account's balance.
void holding(tbtest::SignedOnUser& f, const QString& account, double value, const QString& name = QStringLiteral("Cedar Fund")) {
    tbtest::TestDb::insert(f.db, H::kTable, {{H::VHUSER, "bob"}, {H::VHACCOUNT, account}, {H::VHNAME, name},
                                             {H::VHAMOUNT, value}, {H::VHQRYMARK, "*"}});
}

qint64 investAccount(tbtest::SignedOnUser& f, const QVariantMap& values) {
    QVariantMap v{{V::VAUSER, "bob"}, {V::VASTATUS, "A"}, {V::VABALNCE, 0.0}, {V::VAMNYMKBALC, 0.0}};
    v.insert(values);
    return tbtest::TestDb::insert(f.db, V::kTable, v);
}

double balanceOf(tbtest::SignedOnUser& f, qint64 row, const QString& column) {
    return f.scalar(QStringLiteral("SELECT %1 FROM InvestAccounts WHERE rowid = ?").arg(column), {row}).toDouble();
}

// A line's texts as "x:text", the way a reader checks a printed line.
QStringList placed(const ReportLine& line) {
    QStringList out;
    for (const ReportText& t : line.texts) out << QString::number(t.x) + QLatin1Char(':') + t.text;
    return out;
}

}  // namespace

class TstBalanceSheet final : public QObject {
    Q_OBJECT
private slots:
    // Bank rows: balance and status ("A" listed, "C" not; another user's never). Investment accounts:
    // what their holdings are worth (the balance stored is stale and recalculated) and the money market.
    void totals_data() {
        QTest::addColumn<QVariantList>("banks");        // {balance, status, user}
        QTest::addColumn<QVariantList>("investments");  // {holdings' values, money market}
        QTest::addColumn<QString>("bankTotal");
        QTest::addColumn<QString>("investTotal");
        QTest::addColumn<QString>("printedInvest");
        QTest::addColumn<QString>("printedGrand");
        QTest::newRow("closed and others' accounts not counted, no investments")
            << QVariantList{QVariantList{1200.50, "A", "bob"}, QVariantList{300.00, "A", "bob"}, QVariantList{50.00, "C", "bob"},
                            QVariantList{999.00, "A", "alice"}}
            << QVariantList{} << "Total Bank Accounts: $1,500.50" << "Total All Investment Accounts: $0.00" << "$0.00"
            << "$1,500.50";
        QTest::newRow("money market on screen, not in print")
            << QVariantList{} << QVariantList{QVariantList{QVariantList{6000.00, 4000.00}, 500.00}}
            << "Total Bank Accounts: $0.00" << "Total All Investment Accounts: $10,500.00" << "$10,000.00" << "$10,000.00";
        QTest::newRow("cents add exactly")
            << QVariantList{QVariantList{0.10, "A", "bob"}, QVariantList{0.20, "A", "bob"}}
            << QVariantList{QVariantList{QVariantList{0.10, 0.20}, 0.10}, QVariantList{QVariantList{}, 0.20}}
            << "Total Bank Accounts: $0.30" << "Total All Investment Accounts: $0.60" << "$0.30" << "$0.60";
        QTest::newRow("nothing left is no minus zero")
            << QVariantList{QVariantList{0.30, "A", "bob"}, QVariantList{-0.10, "A", "bob"}, QVariantList{-0.20, "A", "bob"}}
            << QVariantList{} << "Total Bank Accounts: $0.00" << "Total All Investment Accounts: $0.00" << "$0.00"
            << "$0.00";
    }
    void totals() {
        QFETCH(QVariantList, banks);
        QFETCH(QVariantList, investments);
        QFETCH(QString, bankTotal);
        QFETCH(QString, investTotal);
        QFETCH(QString, printedInvest);
        QFETCH(QString, printedGrand);
        tbtest::SignedOnUser f;
        int n = 0;
        for (const QVariant& b : banks) {
            const QVariantList r = b.toList();
            f.seed.bankAccount({.account = QString::number(++n), .balance = r[0].toDouble(), .status = r[1].toString(),
                                .user = r[2].toString()});
        }
        for (const QVariant& i : investments) {
            const QVariantList r = i.toList();
            const QString account = QStringLiteral("BR-%1").arg(++n);
            investAccount(f, {{V::VAACCOUNT, account}, {V::VABALNCE, 77.77}, {V::VAMNYMKBALC, r[1]}});
            for (const QVariant& value : r[0].toList()) holding(f, account, value.toDouble(), QStringLiteral("Fund %1").arg(++n));
        }

        BalanceSheet sheet(f.state);
        const Outcome o = sheet.display();
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(sheet.statusLine(), QString());
        QCOMPARE(sheet.bankTotalText(), bankTotal);
        QCOMPARE(sheet.investTotalText(), investTotal);
        QCOMPARE(int(sheet.investAccounts().rows.size()), int(investments.size()));

        // The printed totals: investment subtotal, bank subtotal and the grand total under their rules.
        const std::vector<ReportLine> lines = sheet.lines();
        QVERIFY(lines.size() >= 6);
        const auto last = [&](size_t back) { return placed(lines[lines.size() - back]); };
        QCOMPARE(last(1), QStringList{"4.8:" + printedGrand});
        QCOMPARE(last(2), QStringList{"4.8:-------------"});
        QCOMPARE(last(3), QStringList{"4.8:" + bankTotal.mid(kBankTotalCaption.size())});
        QCOMPARE(placed(lines[investments.size() + 1]), QStringList{"4.8:" + printedInvest});
        QVERIFY(sheet.checkPrintable().ok);
    }

    void printedLines() {
        tbtest::SignedOnUser f;
        const QString company = QStringLiteral("Evergreen Brokerage Services X");
        QCOMPARE(company.size(), 30);
        investAccount(f, {{V::VAACCOUNT, "BR-1"}, {V::VACOMPANY, company}, {V::VASTRDATE, "2021-03-01 09:30:00"},
                          {V::VATYPE, "P"}, {V::VAMNYMKBALC, 500.0}});
        holding(f, "BR-1", 10000.0);
        // A balance never filled in prints empty and adds nothing.
        tbtest::TestDb::insert(f.db, B::kTable, {{B::BKUSER, "bob"}, {B::BKBANK, "Harbor Savings"}, {B::BKACCNT, "S-9"},
                                                 {B::BKSTATUS, "A"}, {B::BKTYPE, "1"}});
        f.seed.bankAccount({.account = "C-1", .balance = 1200.5, .created = QStringLiteral("2020-01-02 08:00:00")});

        BalanceSheet sheet(f.state);
        QVERIFY(sheet.display().ok);
        const ReportHeader h = BalanceSheet::reportHeader();
        QCOMPARE(h.title, QString("Balance Sheet Report"));
        QStringList headings;
        for (const ReportText& t : h.headings) headings << QString::number(t.x) + ':' + t.text;
        QCOMPARE(headings, (QStringList{"0.2:Company Name", "2.1:Account No", "3:Start Date", "4.2:Status", "4.8:Balance",
                                        "5.7:Money Market Balance", "7:Account Type"}));
        QCOMPARE(h.headingsY, 1.1);
        QCOMPARE(h.ruleY, 1.26);

        // Dates print to the minute, so that they end before the column after them.
        const auto minute = [](const QDate& d, const QTime& t) { return shortDate(d) + " " + QLocale::system().toString(t, QLocale::ShortFormat); };
        const QString started = minute(QDate(2021, 3, 1), QTime(9, 30));
        const QString opened = minute(QDate(2020, 1, 2), QTime(8, 0));
        const std::vector<ReportLine> lines = sheet.lines();
        QCOMPARE(int(lines.size()), 9);
        QCOMPARE(placed(lines[0]), (QStringList{"0.2:" + company.left(25), "2:BR-1", "3:" + started, "4.3:A", "4.8:$10,000.00",
                                                "5.7:$500.00", "7.3:P"}));
        QCOMPARE(placed(lines[1]), QStringList{"4.8:-------------"});
        QCOMPARE(placed(lines[2]), QStringList{"4.8:$10,000.00"});
        // Bank accounts in account order, one line step further down after the subtotal.
        QCOMPARE(lines[3].advance, 0.30);
        QCOMPARE(placed(lines[3]).mid(0, 5), (QStringList{"0.2:First Bank", "2:C-1", "3:" + opened, "4.3:A", "4.8:$1,200.50"}));
        QCOMPARE(placed(lines[3]).last(), QString("7.3:2"));
        QCOMPARE(placed(lines[4]).mid(0, 5), (QStringList{"0.2:Harbor Savings", "2:S-9", "3:", "4.3:A", "4.8:"}));
        QCOMPARE(placed(lines[6]), QStringList{"4.8:$1,200.50"});
        QCOMPARE(placed(lines[8]), QStringList{"4.8:$11,200.50"});
        // The totals follow their lines: never parted from them by a page break. Amounts and dates are
        // never cut.
        for (size_t i : {1, 2, 5, 6, 7, 8}) QVERIFY(!lines[i].checked);
        QVERIFY(lines[0].checked && lines[3].checked);
        for (int i : {2, 4, 5}) QVERIFY(!lines[0].texts[size_t(i)].cut);
        QVERIFY(lines[0].texts[0].cut);
    }

    // Every investment account is recalculated in one transaction: one that cannot be leaves all as stored.
    void recalculation_data() {
        QTest::addColumn<QString>("secondNumber");
        QTest::addColumn<bool>("moneyMarketOption");
        QTest::addColumn<bool>("recalculated");
        QTest::addColumn<double>("mirrorBank");
        QTest::newRow("all recalculated") << "BR-2" << false << true << 480.0;
        QTest::newRow("money market handed to its bank account") << "BR-2" << true << true << 500.0;
        QTest::newRow("a number carried twice stops all") << "BR-1 " << true << false << 480.0;
        QTest::newRow("an account without a number stops all") << "" << false << false << 480.0;
    }
    void recalculation() {
        QFETCH(QString, secondNumber);
        QFETCH(bool, moneyMarketOption);
        QFETCH(bool, recalculated);
        QFETCH(double, mirrorBank);
        tbtest::SignedOnUser f;
        f.state.USEINVSTACCNTMM_FLG = moneyMarketOption;
        f.seed.bankAccount({.account = "MM-1", .balance = 480});
        const qint64 first = investAccount(f, {{V::VAACCOUNT, "BR-1"}, {V::VABALNCE, 9999.0}, {V::VASTATUS, QVariant()},
                                               {V::VAMONYMK, "MM-1"}, {V::VAMNYMKBALC, 500.0}});
        const qint64 closed = investAccount(f, {{V::VAACCOUNT, "BR-0"}, {V::VABALNCE, 3.0}, {V::VASTATUS, "C"}});
        const qint64 second = investAccount(f, {{V::VAACCOUNT, secondNumber}, {V::VABALNCE, 1.0}, {V::VAMNYMKBALC, QVariant()}});
        holding(f, "BR-1", 125.0, "Cedar Fund");
        holding(f, "BR-1", 100.0, "Oak Bond");
        holding(f, "BR-2", 40.0);
        tbtest::TestDb::insert(f.db, H::kTable, {{H::VHUSER, "bob"}, {H::VHACCOUNT, "BR-1"}, {H::VHAMOUNT, 5000.0}});  // not latest

        BalanceSheet sheet(f.state);
        const Outcome o = sheet.display();
        QCOMPARE(o.ok, recalculated);
        // Either way both lists are shown, with the balances as they are stored now.
        QCOMPARE(int(sheet.investAccounts().rows.size()), 3);
        QCOMPARE(int(sheet.bankAccounts().rows.size()), 1);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), mirrorBank);
        if (recalculated) {
            QCOMPARE(balanceOf(f, first, V::VABALNCE), 225.0);
            QCOMPARE(balanceOf(f, second, V::VABALNCE), 40.0);
            QCOMPARE(balanceOf(f, closed, V::VABALNCE), 0.0);
            QCOMPARE(balanceOf(f, second, V::VAMNYMKBALC), 0.0);
            QCOMPARE(f.scalar("SELECT VASTATUS FROM InvestAccounts WHERE rowid = ?", {first}).toString(), QString("A"));
            QCOMPARE(f.scalar("SELECT VASTATUS FROM InvestAccounts WHERE rowid = ?", {closed}).toString(), QString("C"));
            QVERIFY(!f.scalar("SELECT LastUpdate FROM InvestAccounts WHERE rowid = ?", {first}).isNull());
            QCOMPARE(sheet.investTotalText(), QString("Total All Investment Accounts: $765.00"));
        } else {
            QVERIFY2(o.message.startsWith(kRecalculationRefused.arg(secondNumber.trimmed().isEmpty() ? QString() : "BR-1")),
                     qPrintable(o.message));
            QVERIFY(o.message.endsWith(kRecalculationNotSaved));
            QCOMPARE(balanceOf(f, first, V::VABALNCE), 9999.0);
            QCOMPARE(balanceOf(f, closed, V::VABALNCE), 3.0);
            QVERIFY(f.scalar("SELECT VASTATUS FROM InvestAccounts WHERE rowid = ?", {first}).isNull());
            QVERIFY(f.scalar("SELECT LastUpdate FROM InvestAccounts WHERE rowid = ?", {first}).isNull());
        }
    }

    // A list whose table cannot be read is told in the status line, not shown as an empty list totalling
    // nothing; the other list is still shown, and the balance sheet is not printed without it.
    void unreadableList_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("recalculated");
        QTest::addColumn<bool>("bankShown");
        // Without its accounts nothing can be recalculated, and that is said too.
        QTest::newRow("bank accounts") << B::kTable << kBankListUnread << true << false;
        QTest::newRow("investment accounts") << V::kTable << kInvestListUnread << false << true;
    }
    void unreadableList() {
        QFETCH(QString, table);
        QFETCH(QString, told);
        QFETCH(bool, recalculated);
        QFETCH(bool, bankShown);
        tbtest::SignedOnUser f;
        f.seed.bankAccount({.account = "C-1", .balance = 10});
        investAccount(f, {{V::VAACCOUNT, "BR-1"}});
        f.db.run(QStringLiteral("DROP TABLE \"%1\"").arg(table));

        BalanceSheet sheet(f.state);
        QCOMPARE(sheet.display().ok, recalculated);
        QVERIFY2(sheet.statusLine().startsWith(told), qPrintable(sheet.statusLine()));
        QCOMPARE(sheet.bankTotalText().isEmpty(), !bankShown);
        QCOMPARE(sheet.investTotalText().isEmpty(), bankShown);
        QCOMPARE(sheet.bankAccounts().rows.size(), size_t(bankShown ? 1 : 0));
        QCOMPARE(sheet.investAccounts().rows.size(), size_t(bankShown ? 0 : 1));
        const Outcome print = sheet.checkPrintable();
        QVERIFY(!print.ok);
        QCOMPARE(print.channel, Outcome::Channel::StatusLine);
    }
};

QTEST_GUILESS_MAIN(TstBalanceSheet)
#include "tst_balancesheet.moc"
