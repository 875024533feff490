// A long random run of expenses entered, changed, moved, copied and deleted in the expense window, with
// transfers and voids made in their windows among them: after every step each account still holds its
// opening balance less its expenses not voided, less what it transferred out, plus what it received, and
// the expense window's copy of each balance (read again when it is activated) agrees with the stored one.
#include "ExpFixture.h"
#include "core/banking/BankTran.h"
#include "core/banking/BankVoid.h"
#include "core/shell/Money.h"

#include <QtTest>

#include <map>
#include <random>

using namespace tb;
using Fixture = tbtest::ExpFixture;

class TstBalanceProperty : public QObject {
    Q_OBJECT
private slots:
    // A few hundred random actions; after each, every account holds its opening balance less the expenses
    // not voided that name it, less the transfers out of it, plus the transfers into it, and the window's
    // copy of each balance agrees with the stored one.
    void balancesAlwaysAddUp() {
        Fixture f;
        const std::map<QString, double> opening{{"A", 1000.0}, {"B", 500.0}, {"C", 250.0}};
        for (const auto& [number, balance] : opening) f.account(number, balance, "Bank " + number);
        f.payee("Grocer");
        f.exp.open();
        std::mt19937 rng(20240613u);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto amount = [&](int max) { return QString::number(pick(max * 100) / 100.0, 'f', 2); };
        auto anyRow = [&] {
            TableCursor* c = f.exp.cursor();
            if (c->isEditing()) f.exp.cancel();
            if (c->count() > 0) f.exp.moveTo(pick(c->count()));
            return c->count() > 0;
        };
        const QStringList numbers{"A", "B", "C"};
        int saved = 0, refused = 0, voidClicks = 0;
        for (int step = 0; step < 400; ++step) {
            Outcome o;
            bool elsewhere = false;  // done in another window: this one reads the balances again when activated
            switch (pick(9)) {
            case 0:
            case 1:  // a new expense, sometimes more than the account holds
                o = f.exp.newRow();
                f.exp.pickAccount(pick(3));
                if (pick(2)) {
                    f.exp.setPayeeFree(false);
                    f.exp.pickPayee(0);
                } else {
                    f.exp.setPayeeFree(true);
                    f.exp.setField("EXPAYEE", "Cash");
                }
                f.exp.setField("EXAMOUNT", amount(400));
                o = f.exp.save();
                break;
            case 2:  // a new amount
                if (!anyRow()) continue;
                f.exp.setField("EXAMOUNT", amount(300));
                o = f.exp.save();
                break;
            case 3:  // another account, sometimes with another amount
                if (!anyRow()) continue;
                f.exp.pickAccount(pick(3));
                if (pick(2)) f.exp.setField("EXAMOUNT", amount(300));
                o = f.exp.save();
                break;
            case 4:  // a copy, sometimes left without an amount
                if (!anyRow()) continue;
                o = f.exp.duplicate();
                if (pick(3) == 0) f.exp.setField("EXAMOUNT", "0");
                if (o.ok) o = f.exp.save();
                break;
            case 5:  // a delete, sometimes answered No
                if (!anyRow()) continue;
                f.ask.answers = {pick(4) != 0};
                o = f.exp.deleteCurrent();
                break;
            case 6:  // a refused save, then another order
                o = f.exp.newRow();
                f.exp.pickAccount(pick(3));
                o = f.exp.save();
                QVERIFY(!o.ok);
                f.exp.setSort(ExpMain::Sort(pick(4)));
                break;
            case 7: {  // a transfer, sometimes more than the source holds or to the same account
                BankTran tran(f.state, f.ask);
                o = tran.open(numbers[pick(3)]);
                tran.chooseTo(pick(3));
                o = tran.transfer(amount(400));
                elsewhere = true;
                break;
            }
            case 8: {  // a void, or a void taken back, of one of an account's expenses
                const QString number = numbers[pick(3)];
                BankVoid voids(f.state, f.ask);
                voids.setAccount("Bank " + number, number);
                o = voids.open();
                if (voids.cursor()->isEmpty()) continue;
                voids.moveTo(pick(voids.cursor()->count()));
                o = voids.toggleVoid();
                voidClicks += o.ok;
                elsewhere = true;
                break;
            }
            }
            if (elsewhere) f.exp.reloadBalances();
            (o.ok ? saved : refused)++;
            if (f.exp.cursor()->isEditing()) f.exp.cancel();
            QVERIFY(f.exp.canClose().ok);
            for (const auto& [number, balance] : opening) {
                const double spent =
                    f.scalar("SELECT total(EXAMOUNT) FROM Expenses WHERE EXBKACCNT = ? AND NOT ifnull(EXCHKVOID, 0)", {number})
                        .toDouble();
                const double out = f.scalar("SELECT total(BTAMOUNT) FROM BankTransfers WHERE BTFRACCNT = ?", {number}).toDouble();
                const double in = f.scalar("SELECT total(BTAMOUNT) FROM BankTransfers WHERE BTTOACCNT = ?", {number}).toDouble();
                const double expected = balance - spent - out + in;
                const double stored = f.balance(number);
                if (!moneyEqual(stored, expected))
                    QFAIL(qPrintable(QString("step %1: account %2 holds %3, expected %4")
                                         .arg(step)
                                         .arg(number)
                                         .arg(stored)
                                         .arg(expected)));
                QVERIFY(moneyEqual(f.exp.accounts()[size_t(f.bankAt(number))].balance, stored));
            }
        }
        QVERIFY(saved > 50);
        QVERIFY(refused > 20);
        QVERIFY(f.rows() > 10);
        QVERIFY(f.scalar("SELECT count(*) FROM BankTransfers").toInt() > 5);
        QVERIFY(voidClicks > 5);
    }
};

QTEST_GUILESS_MAIN(TstBalanceProperty)
#include "tst_balanceproperty.moc"
