// The investment transaction window driven through its widgets: in an account made from a company contact,
// buy, then sell part, and see the grid, the summary, the account balance and its money market follow; a
// refused post keeps the window open until it is cancelled; the geometry is kept as "InvstTrn1".
#include "WindowTestUser.h"
#include "core/shell/AppState.h"
#include "core/shell/WinSizes.h"
#include "storage/Schema.h"
#include "ui/investments/TInvstTrn1.h"
#include "ui/shell/TDataGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;

namespace {

struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        state.USEINVSTACCNTMM_FLG = true;
        Database db = open();
        // The account as the account window makes it from the company chosen in the address book.
        db.run("INSERT INTO InvestAccounts (VAUSER, VABOOKID, VACOMPANY, VAACCOUNT, VADESC, VAMONYMK, VABALNCE, VASTATUS, "
               "VAMNYMKBALC, VATYPE) VALUES ('bob', '*BROKERS', 'Granite Brokerage', 'BR-1', "
               "'Granite Brokerage Account Description', '7001', 0, 'A', 5000, 'P')");
        db.run("INSERT INTO BankAccounts (BKUSER, BKBANK, BKACCNT, BKBALNCE, BKSTATUS) "
               "VALUES ('bob', 'Granite Brokerage', '7001', 5000, 'A')");
        db.run("INSERT INTO InvestType (VTTYPE) VALUES ('Mutual Fund'), ('Stock')");
        sizes.OpenWinSizes();
    }
    QVariant scalar(const QString& sql) { return open().scalar(sql); }
};

using tbtest::navAction;

void pick(QComboBox* list, const QString& text) {
    const int i = list->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    list->setCurrentIndex(i);
    emit list->activated(i);
}

using tbtest::retype;

}  // namespace

class TstInvestTrnWindow : public QObject {
    Q_OBJECT
private slots:
    void buyThenSellPart() {
        Fixture f;
        TInvstTrn1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QString("Investment Transaction Maintenance"));
        QCOMPARE(f.host.entries(), QStringList{"Investment Transaction Maintenance"});
        QCOMPARE(w.geometryName(), QString("InvstTrn1"));
        for (QToolButton* b : {w.historyButton, w.renameButton, w.mergeButton}) QVERIFY(!b->isEnabled());  // no row yet
        QCOMPARE(w.synchronizeButton->toolTip(),
                 QString("Sychronize History Record Quantities with Purchase/Sale for current Transaction"));
        QCOMPARE(w.reasonList->count(), 9);

        // No transactions yet: a new one, numbered 1, ready for entry.
        QCOMPARE(w.numberEdit->text(), QString("1"));
        QVERIFY(w.accountList->isEnabled());
        pick(w.accountList, "BR-1");
        QCOMPARE(w.companyEdit->text(), QString("Granite Brokerage"));
        QCOMPARE(w.moneyMarketLabel->text(), QString("5,000.00"));
        pick(w.typeList, "Mutual Fund");
        QTest::keyClicks(w.nameList->lineEdit(), "Cedar Fund");
        QTest::keyClicks(w.symbolEdit, "CDF");
        retype(w.quantityEdit, "100");
        retype(w.priceEdit, "12");
        QTest::keyClicks(w.fractionEdit, "1/2");
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(f.ask.shown, QStringList{});
        QCOMPARE(w.totalEdit->text(), QString("1,250.00"));
        QCOMPARE(w.originalSymbolEdit->text(), QString("CDF"));
        QCOMPARE(w.averageCostLabel->text(), QString("12.50"));
        QCOMPARE(w.moneyMarketLabel->text(), QString("3,750.00"));
        QVERIFY(w.quantityEdit->isReadOnly());  // posted: locked
        QVERIFY(!w.accountList->isEnabled());
        QCOMPARE(f.scalar("SELECT VSPQTY || '|' || VSAMOUNT FROM InvestSummary").toString(), QString("100.0|1250.0"));
        QCOMPARE(f.scalar("SELECT VABALNCE FROM InvestAccounts").toDouble(), 1250.0);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 3750.0);

        // Sell 40 of the 100: a new row takes the holding in view.
        navAction(w.navigator, "+")->trigger();
        QCOMPARE(w.numberEdit->text(), QString("2"));
        QCOMPARE(w.nameList->currentText(), QString("Cedar Fund"));
        QCOMPARE(w.accountList->currentText(), QString("BR-1"));
        QCOMPARE(w.focusWidget(), w.quantityEdit);
        pick(w.reasonList, "Sell");
        retype(w.quantityEdit, "40");
        retype(w.priceEdit, "15");
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(f.ask.shown, QStringList{});
        QCOMPARE(w.totalEdit->text(), QString("-600.00"));
        // The shares left cost what they cost: the average stays.
        QCOMPARE(w.averageCostLabel->text(), QString("12.50"));
        QCOMPARE(w.moneyMarketLabel->text(), QString("4,350.00"));
        QCOMPARE(f.scalar("SELECT VSPQTY || '|' || VSAMOUNT FROM InvestSummary").toString(), QString("60.0|750.0"));
        QCOMPARE(f.scalar("SELECT VABALNCE FROM InvestAccounts").toDouble(), 750.0);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 4350.0);

        QAbstractItemModel* grid = w.grid->model();
        QCOMPARE(grid->rowCount(), 2);
        QCOMPARE(grid->headerData(7, Qt::Horizontal).toString(), QString("Investment Name"));
        QCOMPARE(grid->headerData(13, Qt::Horizontal).toString(), QString("Total"));
        QCOMPARE(grid->index(1, 13).data().toString(), QString("-600.00"));
        for (int hidden : {0, 1, 9, 14, 19}) QVERIFY(w.grid->isColumnHidden(hidden));

        // A double click on the quantity unlocks the posted sale.
        QTest::mouseDClick(w.quantityEdit, Qt::LeftButton);
        QVERIFY(!w.quantityEdit->isReadOnly());

        // A sort button reorders the rows.
        QTest::mouseClick(w.sortButtons[3], Qt::LeftButton);
        QCOMPARE(w.rules().cursor()->order(), QString("VRUSER;VRNAME;VRCOMPANY;VRACCOUNT"));

        // A refused post keeps the row and the window until it is cancelled.
        navAction(w.navigator, "+")->trigger();
        retype(w.quantityEdit, "0");
        navAction(w.navigator, "Post")->trigger();
        QCOMPARE(f.ask.shown, QStringList{"Quantity cannot be Zero."});
        QCOMPARE(w.focusWidget(), w.quantityEdit);
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(w.statusLabel->text(), QString("Quantity cannot be Zero."));
        navAction(w.navigator, "Cancel")->trigger();
        QCOMPARE(f.scalar("SELECT count(*) FROM InvestTransact").toInt(), 2);

        // A new row with only a name typed is asked about on closing (discarded here: nothing written).
        navAction(w.navigator, "+")->trigger();
        w.nameList->lineEdit()->selectAll();
        QTest::keyClicks(w.nameList->lineEdit(), "Oak Fund");
        w.close();
        QCOMPARE(f.ask.shown.last(), kPendingEditQuestion);
        QCOMPARE(f.scalar("SELECT count(*) FROM InvestTransact").toInt(), 2);
        QVERIFY(!w.isVisible());
        QVERIFY(f.host.entries().isEmpty());
        WindowGeometry g;
        QCOMPARE(f.sizes.restore("InvstTrn1", g), WinSizes::Restore::Restored);
        QCOMPARE(g.width, w.width());
    }
};

QTEST_MAIN(TstInvestTrnWindow)
#include "tst_investtrnwindow.moc"
