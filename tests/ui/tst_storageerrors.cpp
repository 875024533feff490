// Another copy of the program deletes the row a window shows, or holds the file locked, while the user types
// into the row, scrolls the grid and saves: the window tells it once, in words, and goes on; nothing in the
// file changes. And one refusal of a field the user left is one message, not one per path that meets it.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"
#include "ui/banking/TCredCard1.h"
#include "ui/incexp/TExpMain1.h"
#include "ui/incexp/TIncMain1.h"
#include "ui/investments/TInvstTrn1.h"
#include "ui/investments/TInvestAccount1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace tb;

namespace {

namespace Card = col::CreditCards;
namespace Exp = col::Expenses;
namespace Inc = col::Income;
namespace Inv = col::InvestTransact;

// What another copy of the program does to the file meanwhile.
enum class Interference { DeletesTheRow, HoldsAWriteLock, HoldsTheFileAlone };

struct Fixture : tbtest::SignedOnUser {
    FakeHost host{700, {100, 50, 900, 600}};

    Fixture() {
        seed.bankAccount({.account = "1002", .balance = 500});
        seed.payee({.name = "Grocer"});
        for (const char* number : {"4111 0001", "4111 0002", "4111 0003"}) seed.card({.number = number});
        for (int n = 1; n <= 3; ++n)
            tbtest::TestDb::insert(db, Exp::kTable,
                                   {{Exp::EXUSER, "bob"},
                                    {Exp::EXTRAN, QString::number(n).rightJustified(10, ' ')},
                                    {Exp::EXPAYEE, "Grocer"},
                                    {Exp::EXBOOKID, "*FINANCE"},
                                    {Exp::EXBKACCNT, "1002"},
                                    {Exp::EXBKBANK, "First Bank"},
                                    {Exp::EXAMOUNT, 5.0 * n},
                                    {Exp::EXCHKDATE, QStringLiteral("2024-03-0%1 10:00:00").arg(n)},
                                    {Exp::EXYRMNTH, "202403"},
                                    {Exp::EXCHKPRINT, "M"}});
        for (int n = 1; n <= 3; ++n) {
            const QString tran = QString::number(n).rightJustified(10, ' ');
            const QString day = QStringLiteral("2024-03-0%1 10:00:00").arg(n);
            seed.income({.bankAccount = "1002", .payer = "Grocer", .amount = 20.0 * n, .tran = tran});
            tbtest::TestDb::insert(db, Inv::kTable,
                                   {{Inv::VRUSER, "bob"}, {Inv::VRTRAN, tran}, {Inv::VRACCOUNT, "77-1"},
                                    {Inv::VRNAME, "Cedar Fund"}, {Inv::VRTYPE, "Stock"}, {Inv::VRPRDATE, day},
                                    {Inv::VRPQTY, 10.0}, {Inv::VRPRICE, 5.0}, {Inv::VRAMOUNT, 50.0},
                                    {Inv::VRTRANTYPE, "Purchase"}});
        }
    }

    // Every row of every table of the user's file, as text: what "nothing changed" is compared by.
    QStringList everything() {
        QStringList rows;
        for (const TableDef& t : Schema::tables(Schema::Store::UserDb)) {
            Statement st = db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(t.name()));
            while (st.step()) {
                QStringList values{t.name()};
                for (int c = 0; c < int(t.columns().size()); ++c) values << st.value(c).toString();
                rows << values.join(QLatin1Char('|'));
            }
        }
        return rows;
    }
};

// The window under test: its table, the field typed into and the text of a refusal to type into it.
struct Subject {
    std::unique_ptr<TDataWindow> window;
    QString table;
    QString typedField;
};

Subject open(Fixture& f, const QString& which) {
    Subject s;
    if (which == "card") {
        s.window = std::make_unique<TCredCard1>(f.state, f.host);
        s.table = Card::kTable;
        s.typedField = Card::CREDDESC;
    } else if (which == "expense") {
        s.window = std::make_unique<TExpMain1>(f.state, f.host, nullptr);
        s.table = Exp::kTable;
        s.typedField = Exp::EXDESC;
    } else if (which == "income") {
        s.window = std::make_unique<TIncMain1>(f.state, f.host, nullptr);
        s.table = Inc::kTable;
        s.typedField = Inc::INDESC;
    } else {
        s.window = std::make_unique<TInvstTrn1>(f.state, f.host, nullptr);
        s.table = Inv::kTable;
        s.typedField = Inv::VRDESC;
    }
    s.window->setAsker(&f.ask);
    s.window->show();
    return s;
}

// Asks the grid for what it shows of every row, as a view scrolled over all of them would.
void readEveryCell(TGridModel* model) {
    while (model->canFetchMore({})) model->fetchMore({});
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            for (int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole)}) model->data(model->index(r, c), role);
}

// Answers the program's own warning boxes as a user would, one at a time, and remembers every one shown.
class BoxWatcher final : public QObject {
public:
    QStringList shown;

    BoxWatcher() {
        m_poll.setInterval(20);
        connect(&m_poll, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                // Marked on the box itself: the next box may be made at the same address.
                if (!box || !box->isVisible() || box->property("answered").toBool()) continue;
                box->setProperty("answered", true);
                shown << box->text();
                // Left open a moment, as a user reads it: whatever else opens meanwhile stacks on it.
                QTimer::singleShot(100, box, [box] { box->accept(); });
            }
        });
        m_poll.start();
    }

private:
    QTimer m_poll;
};

}  // namespace

Q_DECLARE_METATYPE(Interference)

class TstStorageErrors final : public QObject {
    Q_OBJECT
private slots:
    void anotherProgramMeanwhile_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Interference>("interference");
        QTest::addColumn<QString>("message");
        for (const char* window : {"card", "expense"}) {
            const QString w = QString::fromLatin1(window);
            QTest::newRow(qPrintable(w + ": row deleted")) << w << Interference::DeletesTheRow << kRowGoneMessage;
            QTest::newRow(qPrintable(w + ": file locked for writing"))
                << w << Interference::HoldsAWriteLock << kFileBusyMessage;
            QTest::newRow(qPrintable(w + ": file held alone"))
                << w << Interference::HoldsTheFileAlone << kFileBusyMessage;
        }
        // The other transaction windows share the expense window's edge; the deleted row is checked there too.
        for (const char* window : {"income", "investment"})
            QTest::newRow(qPrintable(QString::fromLatin1(window) + ": row deleted"))
                << QString::fromLatin1(window) << Interference::DeletesTheRow << kRowGoneMessage;
    }
    void anotherProgramMeanwhile() {
        QFETCH(QString, window);
        QFETCH(Interference, interference);
        QFETCH(QString, message);
        Fixture f;
        Subject s = open(f, window);
        TDataWindow& w = *s.window;
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCoreApplication::processEvents();
        TGridModel* model = w.gridModel();
        QCOMPARE(model->rowCount(), 3);
        QVERIFY(f.ask.shown.isEmpty());
        const qint64 current = model->tableCursor()->rowId();
        QVERIFY(current > 0);

        switch (interference) {
        case Interference::DeletesTheRow:
            f.db.run(QStringLiteral("DELETE FROM \"%1\" WHERE rowid = ?").arg(s.table), {current});
            break;
        case Interference::HoldsAWriteLock:
            f.db.exec("BEGIN IMMEDIATE");
            break;
        case Interference::HoldsTheFileAlone:
            f.db.exec("BEGIN EXCLUSIVE");
            break;
        }
        const QStringList before = f.everything();

        // One key typed: the edit starts, or is told why it cannot.
        auto* field = qobject_cast<QLineEdit*>(w.fieldWidget(s.typedField));
        QVERIFY(field);
        QTest::keyClicks(field, "x");
        readEveryCell(model);
        w.grid->scrollToBottom();
        w.grid->scrollToTop();
        QCoreApplication::processEvents();
        w.post();
        QCoreApplication::processEvents();

        // Told once, in words the user can act on; the window is still there.
        QCOMPARE(f.ask.shown, QStringList{message});
        QVERIFY(w.isVisible());

        if (interference != Interference::DeletesTheRow) f.db.exec("ROLLBACK");
        QCOMPARE(f.everything(), before);
        if (interference == Interference::DeletesTheRow) {
            // The rows as they are stored: the deleted one has left the grid.
            QCOMPARE(model->rowCount(), 2);
            QVERIFY(!model->tableCursor()->isEditing());
        }
        // The file free again, the window goes on: the rows read and shown again.
        w.refresh();
        readEveryCell(model);
        QCoreApplication::processEvents();
        QCOMPARE(f.ask.shown, QStringList{message});
        QCOMPARE(model->rowCount(), interference == Interference::DeletesTheRow ? 2 : 3);
        w.navigatorAction(TDataWindow::Nav::Cancel)->trigger();
        w.close();
    }

    // A bad amount typed, another field gone to, Post clicked: the window's own warning box, once. The
    // box takes the focus from the field the user is in; a field that acts when it is left (the investment
    // account's number shows the original number it fills in) meets the same refusal while the box is up.
    void oneRefusalOneMessage_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("credit card") << "card" << "      Credit Card Balance must be an amount, such as 1250.00";
        QTest::newRow("investment account") << "investment" << "      Account Balance must be an amount, such as 1250.00";
    }
    void oneRefusalOneMessage() {
        QFETCH(QString, window);
        QFETCH(QString, message);
        Fixture f;
        f.seed.investAccount({.account = "77-1"});
        std::unique_ptr<TDataWindow> w;
        QLineEdit* amount = nullptr;
        QLineEdit* next = nullptr;
        if (window == "card") {
            w.reset(new TCredCard1(f.state, f.host));
            amount = w->form().lineEdit(col::CreditCards::CRBALNCE);
            next = w->form().lineEdit(col::CreditCards::CRMAXAMT);
        } else {
            w.reset(new TInvestAccount1(f.state, f.host));
            amount = w->form().lineEdit(col::InvestAccounts::VABALNCE);
            next = w->form().lineEdit(col::InvestAccounts::VAACCOUNT);
        }
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        BoxWatcher boxes;
        amount->setFocus();
        QTest::keyClicks(amount, "abc");
        next->setFocus();
        QTest::keyClicks(next, "7");
        QTest::mouseClick(w->navigator->widgetForAction(w->navigatorAction(TDataWindow::Nav::Post)), Qt::LeftButton);
        QTest::qWait(600);
        QCOMPARE(boxes.shown, QStringList{message});
        QVERIFY(w->gridModel()->tableCursor()->isEditing());
        // Post again: the same refusal, told again, once.
        QTest::mouseClick(w->navigator->widgetForAction(w->navigatorAction(TDataWindow::Nav::Post)), Qt::LeftButton);
        QTest::qWait(600);
        QCOMPARE(boxes.shown, QStringList({message, message}));
        w->navigatorAction(TDataWindow::Nav::Cancel)->trigger();
        QCOMPARE(boxes.shown.size(), 2);
    }
};

QTEST_MAIN(TstStorageErrors)
#include "tst_storageerrors.moc"
