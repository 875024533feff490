// The Investment Summary window driven through its widgets: shown beside the main window with the totals,
// the order changed (the summary rebuilt), quotes fetched from a server of the test on 127.0.0.1 while
// the window stays usable, and the window destroyed when closed and made anew by the main window.
#include "FakeHost.h"
#include "InvstSumFixture.h"
#include "NoLauncher.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/InstallSettings.h"
#include "core/shell/MainSettings.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/investments/TInvstSum1.h"
#include "ui/shell/TJobProgress.h"
#include "ui/main/TMain1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace tb;

class TstInvstSumWindow final : public QObject {
    Q_OBJECT
private slots:
    void rebuildAndQuote() {
        tbtest::InvstSumFixture f;
        QVERIFY(f.listening);
        f.account("BR-1", "Granite Brokerage Services", 200);
        f.account("HS-7", "Harbor");
        f.holding("Cedar Fund", "CDF", "BR-1", 100, 10);
        f.holding("Cedar Fund", "CDF", "HS-7", 30.5, 12);
        f.holding("Oak Bond", "OAK", "BR-1", 5, 200);
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("11")});
        f.server.setPage(f.path("OAK:NYSE"), {200, f.pricePage("210.5"), 300});

        FakeHost host{1100, {100, 50, 1200, 700}};
        InstallSettings settings;
        settings.quoteScheme = "http";
        settings.quoteHost = "127.0.0.1";
        settings.quotePort = f.server.port();
        QPointer<TInvstSum1> w = new TInvstSum1(f.state, host, settings);
        w->setAsker(&f.ask);
        QVERIFY(f.state.INVSTSUM_FLG);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->windowTitle(), QString("Investment Summary"));
        QCOMPARE(host.entries(), QStringList{"Investment Summary Maintenance"});
        QCOMPARE(w->pos(), QPoint(100 + 1100 - w->width(), 50 + 20));
        QCOMPARE(w->recalculateButton->text(), QString("Recalulate Totals"));
        QCOMPARE(w->orderGroup->title(), QString(" Summary Order"));

        TGridModel* model = w->grid->gridModel();
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Investment Name"));
        const auto cell = [model](int row, const QString& column) {
            return model->data(model->index(row, model->gridColumnOf(column))).toString();
        };
        // The posts built the summary by name: that is the order shown.
        QVERIFY(w->byNameRadio->isChecked());
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(cell(0, "VSPQTY"), QString("130.5"));
        QCOMPARE(cell(0, "VSAMOUNT"), QString("1,366.00"));
        QCOMPARE(cell(0, "VSTRDATE"), shortDate(QDate(2021, 3, 15)));
        QCOMPARE(w->statusLabel->text(), QString("Bank + Money Market + Investments: 2,566.00 = Bank: 0.00 + "
                                                 "Investment: 2,366.00 + Money Market: 200.00"));
        QVERIFY(!w->quoteProgress->bar->isVisible() && !w->quoteProgress->cancelButton->isVisible());

        w->byNameCompanyRadio->click();
        QVERIFY(w->byNameCompanyRadio->isChecked());
        QCOMPARE(model->rowCount(), 3);
        QCOMPARE(cell(1, "VSACCOUNT"), QString("Harbor - HS-7"));

        // Choosing a row shows its line.
        w->grid->selectRow(2);
        QTRY_COMPARE(w->statusLabel->text(), QString("Oak Bond 1,000.00 OAK"));

        w->quotesButton->click();
        QVERIFY(w->rules().isQuoting());
        // The window goes on while the quotes come: progress, a way to stop, nothing that replaces the rows.
        QVERIFY(w->quoteProgress->bar->isVisible() && w->quoteProgress->cancelButton->isVisible());
        QVERIFY(!w->rebuildButton->isEnabled() && !w->resetHistoryButton->isEnabled() && !w->orderGroup->isEnabled());
        QVERIFY(w->recalculateButton->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(cell(0, "VSPRICE"), QString("11.00"), 20000);
        QCOMPARE(cell(0, "VSAMOUNT"), QString("1,100.00"));
        QTRY_VERIFY_WITH_TIMEOUT(!w->rules().isQuoting(), 20000);
        QCOMPARE(cell(2, "VSPRICE"), QString("210.50"));
        QVERIFY(!w->quoteProgress->bar->isVisible());
        QCOMPARE(w->quoteResultLabel->text(), QString("Total: 2,488.00"));
        QVERIFY(w->quoteResultLabel->isVisible());
        QCOMPARE(w->statusLabel->text(), QString("Bank + Money Market + Investments: 2,688.00 = Bank: 0.00 + "
                                                 "Investment: 2,488.00 + Money Market: 200.00"));
        QVERIFY(w->rebuildButton->isEnabled());

        // The rebuild takes the values of the history again.
        w->rebuildButton->click();
        QCOMPARE(cell(0, "VSPRICE"), QString("10.00"));
        QVERIFY(f.ask.shown.isEmpty());

        w->close();
        QTRY_VERIFY(w.isNull());
        QVERIFY(host.entries().isEmpty());
        QVERIFY(!f.state.INVSTSUM_FLG);
    }

    // The main window makes the window on its command and again after it was closed (and destroyed).
    void madeAnewAfterClosing() {
        tbtest::SignedOnUser u;
        SetOptions options{u.state};
        MainSettings settings{u.state, u.ask, options};
        WinSizes winSizes{u.state};
        NoLauncher launcher;
        TMain1 main{u.state, u.ask, options, settings, winSizes, launcher};
        main.EnableMenus();
        main.runCommand(Command::InvestSummary);
        QPointer<TSecondaryWindow> first = main.window(Command::InvestSummary);
        QVERIFY(first && first->isVisible());
        QVERIFY(qobject_cast<TInvstSum1*>(first.data()));
        QVERIFY(u.state.INVSTSUM_FLG);
        first->close();
        QTRY_VERIFY(first.isNull());
        QVERIFY(!u.state.INVSTSUM_FLG);
        QVERIFY(main.madeWindows().isEmpty());
        main.runCommand(Command::InvestSummary);
        TSecondaryWindow* second = main.window(Command::InvestSummary);
        QVERIFY(second && second->isVisible());
        second->close();
    }
};

QTEST_MAIN(TstInvstSumWindow)
#include "tst_invstsumwindow.moc"
