// The Balance Sheet window as a user meets it: shown, it lists his active bank accounts and his investment
// accounts (brought up to date from their holdings) with both totals; Print opens the preview, whose PDF
// reads back with the accounts and the printed totals; "Print Balance Sheet" in the Reports menu opens the
// window with its preview; a list that cannot be read is said in the status line.
#include "PdfText.h"
#include "NoLauncher.h"
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/shell/MainSettings.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"
#include "ui/inquiries/TBalanceSheet1.h"
#include "ui/main/TMain1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TReportPreview.h"

#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace tb;
namespace B = col::BankAccounts;
namespace V = col::InvestAccounts;
namespace H = col::InvestHistory;

namespace {

const QString kCompany = QStringLiteral("Evergreen Brokerage Services X");  // 30 characters

void seed(tbtest::WindowTestUser& f) {
    Database db = f.open();
    const auto bank = [&](const QString& name, const QString& account, double balance, const QString& status) {
        tbtest::TestDb::insert(db, B::kTable, {{B::BKUSER, "bob"}, {B::BKBANK, name}, {B::BKACCNT, account},
                                               {B::BKBALNCE, balance}, {B::BKSTATUS, status}, {B::BKTYPE, "2"}});
    };
    bank("Harbor Savings", "S-2", 300.00, "A");
    bank("First Bank", "C-1", 1200.50, "A");
    bank("Old Town Bank", "C-0", 50.00, "C");
    tbtest::TestDb::insert(db, V::kTable, {{V::VAUSER, "bob"}, {V::VACOMPANY, kCompany}, {V::VAACCOUNT, "BR-1"},
                                           {V::VABALNCE, 1.0}, {V::VAMNYMKBALC, 500.0}, {V::VASTATUS, "A"}, {V::VATYPE, "I"}});
    for (const auto& [name, value] : {std::pair{"Cedar Fund", 6000.0}, std::pair{"Oak Bond", 4000.0}})
        tbtest::TestDb::insert(db, H::kTable, {{H::VHUSER, "bob"}, {H::VHACCOUNT, "BR-1"}, {H::VHNAME, QString::fromLatin1(name)},
                                               {H::VHAMOUNT, value}, {H::VHQRYMARK, "*"}});
}

// The text a grid shows in a row under a heading.
QString cell(TDataGrid* grid, int row, const QString& heading) {
    QAbstractItemModel* m = grid->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == heading) return m->index(row, c).data().toString();
    return QStringLiteral("<no column %1>").arg(heading);
}

using tbtest::pdfText;

}  // namespace

class TstBalanceSheetWindow final : public QObject {
    Q_OBJECT
private slots:
    void showsAndPrints() {
        tbtest::WindowTestUser f;
        seed(f);
        TBalanceSheet1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(f.ask.shown.isEmpty(), qPrintable(f.ask.shown.join('\n')));
        QCOMPARE(w.windowTitle(), QString("Balance Sheet"));
        QCOMPARE(w.okButton->toolTip(), QString("Display Balance Sheet"));
        QCOMPARE(w.printButton->toolTip(), QString("Print Balance Sheet"));
        QCOMPARE(w.cancelButton->toolTip(), QString("Close Window"));
        QCOMPARE(w.investTotalLabel->toolTip(), QString("Money Market Totals Included"));

        // The active accounts in account order; the investment account recalculated from its holdings.
        QCOMPARE(w.bankGrid->model()->rowCount(), 2);
        QCOMPARE(cell(w.bankGrid, 0, "Bank Account"), QString("C-1"));
        QCOMPARE(cell(w.bankGrid, 1, "Bank Name"), QString("Harbor Savings"));
        QCOMPARE(cell(w.bankGrid, 0, "Balance"), QString("1,200.50"));
        QCOMPARE(w.investGrid->model()->rowCount(), 1);
        QCOMPARE(cell(w.investGrid, 0, "Company"), kCompany);
        QCOMPARE(cell(w.investGrid, 0, "Balance"), QString("10,000.00"));
        QCOMPARE(cell(w.investGrid, 0, "Money Mrkt Balance"), QString("500.00"));
        QCOMPARE(w.bankTotalLabel->text(), QString("Total Bank Accounts: $1,500.50"));
        QCOMPARE(w.investTotalLabel->text(), QString("Total All Investment Accounts: $10,500.00"));

        // OK shows what is stored now.
        f.open().run("UPDATE BankAccounts SET BKBALNCE = 200 WHERE BKACCNT = 'S-2'");
        w.okButton->click();
        QCOMPARE(w.bankTotalLabel->text(), QString("Total Bank Accounts: $1,400.50"));

        w.printButton->click();
        TReportPreview* preview = w.openPreview();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), QString("Balance Sheet Report"));
        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("balance.pdf"));
        QVERIFY(preview->savePdf(path));
        const QString text = pdfText(path);
        for (const QString& e : {QString("Balance Sheet Report"), QString("Company Name"), QString("Money Market Balance"),
                                 QString("Evergreen Brokerage"), QString("BR-1"), QString("$10,000.00"), QString("$500.00"),
                                 QString("First Bank"), QString("$1,200.50"), QString("$1,400.50"), QString("$11,400.50"),
                                 QString("User:"), QString("bob")})
            QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));
        // The name is printed as its first 25 characters; the money market is not in the printed totals.
        QVERIFY(!text.contains(QStringLiteral("Services X")));
        QVERIFY(!text.contains(QStringLiteral("$10,500.00")));
        w.close();
        QTRY_VERIFY(!w.openPreview());
    }

    void printCommandOpensThePreview() {
        tbtest::WindowTestUser f;
        seed(f);
        SetOptions options{f.state};
        MainSettings settings{f.state, f.ask, options};
        NoLauncher launcher;
        TMain1 main{f.state, f.ask, options, settings, f.sizes, launcher};
        main.EnableMenus();
        main.runCommand(Command::PrintBalanceSheet);
        auto* w = qobject_cast<TBalanceSheet1*>(main.window(Command::BalanceSheet));
        QVERIFY(w && w->isVisible());
        QVERIFY(w->openPreview());
        QCOMPARE(w->bankTotalLabel->text(), QString("Total Bank Accounts: $1,500.50"));
        w->openPreview()->close();
        QTRY_VERIFY(!w->openPreview());
        // The balance sheet from the Inquiry menu only displays, even in the window last opened to print.
        w->close();
        main.runCommand(Command::BalanceSheet);
        QVERIFY(w->isVisible());
        QVERIFY(!w->openPreview());
        w->close();
    }

    void unreadableListIsTold() {
        tbtest::WindowTestUser f;
        seed(f);
        f.open().run("DROP TABLE BankAccounts");
        TBalanceSheet1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.bankGrid->model()->rowCount(), 0);
        QVERIFY(w.bankTotalLabel->text().isEmpty());
        QVERIFY2(w.statusText->text().startsWith(kBankListUnread), qPrintable(w.statusText->text()));
        QCOMPARE(w.investTotalLabel->text(), QString("Total All Investment Accounts: $10,500.00"));
        // No balance sheet is printed without its bank accounts.
        w.printButton->click();
        QVERIFY(!w.openPreview());
        QVERIFY(w.statusText->text().startsWith(kBankListUnread));
        w.close();
    }
};

QTEST_MAIN(TstBalanceSheetWindow)
#include "tst_balancesheetwindow.moc"
