// The conventions shared by the secondary windows, and the data grid they show their rows in.
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "TestDb.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/WinSizes.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/MessageAsker.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace tb;

namespace {

// A small secondary window with a data grid, plus switches that let a test refuse closing and
// count shows.
class BankWindow final : public TSecondaryWindow {
public:
    // An empty geometryName means nothing is remembered; top is passed as topOffset, which the
    // placement test varies.
    BankWindow(AppState& s, MainWindowHost& h, WinSizes* w, const QString& geometryName = {}, int top = 80)
        : TSecondaryWindow(s, h, w,
                           {.title = QStringLiteral("Bank Accounts"), .helpPage = QStringLiteral("bank_accounts.htm"),
                            .geometryName = geometryName, .size = {400, 300}, .topOffset = top}) {
        grid = new TDataGrid(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(grid);
        registerGrid(grid);
    }
    TDataGrid* grid;
    // While true, onClosing returns false, so close() is refused as if a save were pending.
    bool refuseClose = false;
    int shownCount = 0;

protected:
    void onShown() override { ++shownCount; }
    bool onClosing() override { return !refuseClose; }
};

}  // namespace

class TstSecondaryWindow final : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Rebuilt in init() and reset in cleanup() in reverse order, so the stores and the host go
    // before the state they were built from.
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<WinSizes> m_sizes;
    std::unique_ptr<FakeHost> m_main;

private slots:
    // Writes a real help page under Help so the path sent with helpPageRequested can be compared
    // with it.
    void init() {
        QVERIFY(m_root.isValid());
        QDir(m_root.path()).mkpath(QStringLiteral("Help"));
        QFile page(m_root.filePath(QStringLiteral("Help/bank_accounts.htm")));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><body>Bank accounts</body></html>");
        page.close();
        m_state = std::make_unique<AppState>(m_root.path());
        m_state->USER_ID = QStringLiteral("alice");
        QDir(m_root.path()).mkpath(QStringLiteral("alice"));
        m_sizes = std::make_unique<WinSizes>(*m_state);
        m_sizes->OpenWinSizes();
        // The host's tab width 700 and window area 100,50 900x600 give the default place 400,130
        // used in several tests.
        m_main = std::make_unique<FakeHost>(700, QRect{100, 50, 900, 600});
    }
    // m_root lasts for all the tests, so it is emptied and made again to give each test an empty
    // folder.
    void cleanup() {
        m_main.reset();
        m_sizes.reset();
        m_state.reset();
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
    }

    // One entry under "Windows" while shown, whatever the number of shows; help page; close only hides.
    void showListsAndCloseUnlists() {
        BankWindow w(*m_state, *m_main, nullptr);
        // The help page is requested when the window is shown.
        QSignalSpy help(m_state.get(), &AppState::helpPageRequested);

        w.show();
        QCOMPARE(m_main->entries(), QStringList{QStringLiteral("Bank Accounts")});
        QCOMPARE(help.count(), 1);
        QCOMPARE(help.at(0).at(0).toString(), m_root.filePath(QStringLiteral("Help/bank_accounts.htm")));
        w.show();  // already shown: no second entry
        QCOMPARE(m_main->windowsMenuCount(), 1);

        w.refuseClose = true;  // a pending save keeps the window open and listed
        // close() returns false when onClosing refuses, and the window stays visible and listed.
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QCOMPARE(m_main->windowsMenuCount(), 1);

        w.refuseClose = false;
        QVERIFY(w.close());
        QVERIFY(!w.isVisible());
        QCOMPARE(m_main->windowsMenuCount(), 0);

        // A window hidden by the program leaves the menu too; each show lists it once again.
        w.show();
        w.hide();
        QCOMPARE(m_main->windowsMenuCount(), 0);
        w.show();
        QCOMPARE(m_main->windowsMenuCount(), 1);
        QCOMPARE(w.shownCount, 3);

        // The entry brings the window back to the front.
        w.showMinimized();
        QVERIFY(w.isMinimized());
        // Triggering the Windows-menu action restores the minimised window without adding a second
        // entry.
        m_main->windows.actions().first()->trigger();
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        QCOMPARE(m_main->windowsMenuCount(), 1);
    }

    void placement_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<int>("topOffset");
        QTest::addColumn<QPoint>("expected");
        // Right edge on the tab area's right edge: 100 + 700 - 400.
        QTest::newRow("beside tiles") << QRect(100, 50, 900, 600) << 700 << 80 << QPoint(400, 130);
        // The smaller offset gives y = 50 + 20 = 70.
        QTest::newRow("short offset") << QRect(100, 50, 900, 600) << 700 << 20 << QPoint(400, 70);
        // x = 0 + 200 - 400 = -200 would be off the screen, so the window is kept 25 from the
        // left; y = 10 + 80 = 90.
        QTest::newRow("off the left edge") << QRect(0, 10, 300, 600) << 200 << 80 << QPoint(25, 90);
    }
    void placement() {
        QFETCH(QRect, main);
        QFETCH(int, tabWidth);
        QFETCH(int, topOffset);
        QFETCH(QPoint, expected);
        m_main->geometryForWindows = main;
        m_main->tabWidth = tabWidth;
        BankWindow w(*m_state, *m_main, m_sizes.get(), {}, topOffset);
        w.show();
        QCOMPARE(w.pos(), expected);
    }

    void namedWindowGeometry() {
        {
            BankWindow w(*m_state, *m_main, m_sizes.get(), QStringLiteral("ExpMain1"));
            w.show();
            QCOMPARE(w.pos(), QPoint(400, 130));  // nothing remembered yet: the designed place
            w.move(140, 160);
            w.resize(520, 340);
            // Closing stores the moved and resized geometry under ExpMain1, which is read back
            // below.
            w.close();
        }
        WindowGeometry stored;
        QCOMPARE(m_sizes->restore(QStringLiteral("ExpMain1"), stored), WinSizes::Restore::Restored);
        QCOMPARE(QRect(stored.left, stored.top, stored.width, stored.height), QRect(140, 160, 520, 340));

        BankWindow w(*m_state, *m_main, m_sizes.get(), QStringLiteral("ExpMain1"));
        w.show();
        QCOMPARE(w.pos(), QPoint(140, 160));
        QCOMPARE(w.size(), QSize(520, 340));
        w.close();

        // A window left maximised is remembered slightly off screen and comes back 25 from the left.
        QVERIFY(m_sizes->record(QStringLiteral("ExpMain1"), WindowGeometry{-8, 12, 600, 400}));
        w.show();
        // The stored left of -8 becomes 25 while the top of 12 is kept.
        QCOMPARE(w.pos(), QPoint(25, 12));
        w.close();

        // No store file: the user is told, the window keeps its designed place.
        WinSizes missing(*m_state);
        ScriptedAsker asker;
        BankWindow m(*m_state, *m_main, &missing, QStringLiteral("ExpMain1"));
        m.setAsker(&asker);
        m.show();
        QCOMPARE(asker.shown, QStringList{QStringLiteral("Please exit program and reload before entering Expenses.")});
        QCOMPARE(m.pos(), QPoint(400, 130));
    }

    void gridOverCursor() {
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        const QStringList accounts{QStringLiteral("100"), QStringLiteral("200"), QStringLiteral("300")};
        // Balances 1234.5, 2469 and 3703.5; the cursor is ordered on BKACCNT, so the rows read
        // 100, 200, 300.
        for (int i = 0; i < accounts.size(); ++i)
            tbtest::TestDb::insert(db, QStringLiteral("BankAccounts"),
                                   {{QStringLiteral("BKUSER"), QStringLiteral("alice")},
                                    {QStringLiteral("BKBANK"), QStringLiteral("First Bank")},
                                    {QStringLiteral("BKACCNT"), accounts[i]},
                                    {QStringLiteral("BKBALNCE"), 1234.5 * (i + 1)},
                                    {QStringLiteral("BKCRTDATE"), QStringLiteral("2024-03-05 00:00:00")}});
        TableCursor cursor(db, QStringLiteral("BankAccounts"));
        cursor.open({}, QStringLiteral("BKACCNT"));

        BankWindow w(*m_state, *m_main, nullptr);
        TGridModel model(&cursor, {{QStringLiteral("User"), QStringLiteral("BKUSER"), GridColumn::Text, {}, true},
                                   {QStringLiteral("Account"), QStringLiteral("BKACCNT")},
                                   {QStringLiteral("Balance"), QStringLiteral("BKBALNCE"), GridColumn::Money,
                                    QStringLiteral("$###,##0.00")},
                                   {QStringLiteral("Opened"), QStringLiteral("BKCRTDATE"), GridColumn::Date}});
        TDataGrid* grid = w.grid;
        grid->setGridModel(&model);
        QSignalSpy chosen(grid, &TDataGrid::rowChosen);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        QCOMPARE(model.rowCount(), 3);
        QVERIFY(grid->isColumnHidden(0));
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("200"));
        // Row 1 holds 1234.5 * 2 = 2469, shown in the Money picture as $2,469.00.
        QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("$2,469.00"));
        QCOMPARE(model.index(1, 3).data().toString(), shortDate(QDate(2024, 3, 5)));

        // The cursor moves the grid without the grid reporting a choice back.
        cursor.moveTo(2);
        // cursorMoved moves the grid's current row to match the cursor without emitting rowChosen.
        model.cursorMoved();
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(chosen.count(), 0);
        // A click chooses a row; the window decides whether the cursor follows.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model.index(1, 1)).center());
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);

        // Double click on a cell: its column 60 wider, whole rows selected.
        grid->setSelectionBehavior(QAbstractItemView::SelectItems);
        const int before = grid->columnWidth(2);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model.index(0, 2)).center());
        QCOMPARE(grid->columnWidth(2), before + 60);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);
        // Double click below the rows: switches between single cells and whole rows.
        const QPoint empty(5, grid->viewport()->height() - 5);
        QVERIFY(!grid->indexAt(empty).isValid());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectItems);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, empty);
        QCOMPARE(grid->selectionBehavior(), QAbstractItemView::SelectRows);

        // Colour changes reach the grid: solid fills, the selected row in its own colour.
        m_state->SHUTOFFGRD_FLG = true;
        m_state->GRIDFRMCLR = 0xFF204060;
        m_state->GRIDSELCLR = 0xFFC08020;
        emit m_state->colorsChanged();
        grid->showPosition(0);
        // Row 0 is made current and then the viewport is grabbed, so its cells show the selection
        // colour and row 2 shows the plain fill.
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect selectedCell = grid->visualRect(model.index(0, 1));
        const QRect normalCell = grid->visualRect(model.index(2, 1));
        QCOMPARE(shot.pixel(selectedCell.right() - 2, selectedCell.center().y()), 0xFFC08020u);
        QCOMPARE(shot.pixel(normalCell.right() - 2, normalCell.center().y()), 0xFF204060u);
    }

    // A grid over a cursor that a search moved into the middle of a long view: scrolled to its bottom or its
    // top, the grid reads the rows after or before, and the row the search found stays the current one.
    void gridAfterASearch() {
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        {
            Transaction tx(db);
            // One transaction for the 2000 inserts; EXTRAN is right-justified to ten characters,
            // so text order matches number order.
            for (int i = 1; i <= 2000; ++i)
                tbtest::TestDb::insert(db, QStringLiteral("Expenses"),
                                       {{QStringLiteral("EXUSER"), QStringLiteral("alice")},
                                        {QStringLiteral("EXTRAN"), QString::number(i).rightJustified(10)}});
            tx.commit();
        }
        TableCursor cursor(db, QStringLiteral("Expenses"));
        cursor.openAtEnd({{QStringLiteral("EXUSER"), FilterOp::Eq, QStringLiteral("alice")}}, QStringLiteral("EXUSER;EXTRAN"));
        BankWindow w(*m_state, *m_main, nullptr);
        TGridModel model(&cursor, {{QStringLiteral("Transaction"), QStringLiteral("EXTRAN")}});
        w.grid->setGridModel(&model);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        // The search puts the cursor in the middle of the view, with rows on both sides not yet
        // read into the model.
        QVERIFY(cursor.locatePrefix(QStringLiteral("EXTRAN"), QStringLiteral("      1000")));
        model.cursorMoved();
        const QString found = QStringLiteral("      1000");
        const auto currentText = [&] { return model.index(w.grid->currentIndex().row(), 0).data().toString(); };
        QCOMPARE(currentText(), found);
        const int loaded = model.rowCount();
        // Fewer than 2000 rows were read, so the model holds only part of the view around the
        // found row.
        QVERIFY(loaded < 2000 && cursor.hasRowsAfter() && cursor.hasRowsBefore());

        QScrollBar* bar = w.grid->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Reaching the bottom of the scroll bar makes the model read later rows; QTRY waits for
        // them to arrive through the event loop.
        QTRY_VERIFY(model.rowCount() > loaded);
        QCOMPARE(model.rowCount(), cursor.count());
        QCOMPARE(currentText(), found);
        QCOMPARE(cursor.text(QStringLiteral("EXTRAN")), found);

        const int below = model.rowCount();
        bar->setValue(bar->minimum());
        // Rows read in above move every index down, yet the current row and the cursor's position
        // both still point at the found row.
        QTRY_VERIFY(model.rowCount() > below);
        QCOMPARE(currentText(), found);
        QCOMPARE(model.index(cursor.position(), 0).data().toString(), found);
    }

    // The warning box shows the text as given with exactly the asked buttons; only "Yes" answers yes.
    void messageAsker_data() {
        // question picks yes() over ok(); press is the button to click; buttons are the ones the
        // box must offer; answer is the expected return.
        QTest::addColumn<bool>("question");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("answer");
        QTest::newRow("ok") << false << "OK" << QStringList{"OK"} << false;
        QTest::newRow("yes") << true << "Yes" << QStringList{"Yes", "No"} << true;
        QTest::newRow("no") << true << "No" << QStringList{"Yes", "No"} << false;
    }
    void messageAsker() {
        QFETCH(bool, question);
        QFETCH(QString, press);
        QFETCH(QStringList, buttons);
        QFETCH(bool, answer);
        // The leading space and the bold tags check that the text reaches the box exactly as
        // given.
        const QString text = QStringLiteral(" Delete <b>this</b> Account?");
        QString seenText;
        QStringList seenButtons;
        // Fires once the message box's own event loop is running, so it can read the box and click
        // a button to end it.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenText = box->text();
            for (QAbstractButton* b : box->buttons()) seenButtons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == press) b->click();
        });
        MessageAsker asker;
        bool got = false;
        if (question)
            got = asker.yes(text);
        else
            asker.ok(text);
        QCOMPARE(seenText, text);
        // Both lists are sorted because the order of QMessageBox buttons depends on the platform.
        seenButtons.sort();
        buttons.sort();
        QCOMPARE(seenButtons, buttons);
        QCOMPARE(got, answer);
    }
};

QTEST_MAIN(TstSecondaryWindow)
#include "tst_secondarywindow.moc"
