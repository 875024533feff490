// The check windows driven through their widgets: an item dragged on the check picture, a size typed past
// the largest, the layout saved and a test sample written as a PDF; a run of checks, two to a page, saved as
// a PDF from its preview, read back as text and marked printed with their numbers; an account without a
// layout told so.
#include "PdfText.h"
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/banking/BankMain.h"
#include "storage/Columns.h"
#include "ui/banking/TBankPChk1.h"
#include "ui/banking/TBankSChk1.h"
#include "ui/banking/TCheckPicture.h"
#include "ui/shell/TReportPreview.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace tb;
namespace E = col::Expenses;

namespace {

// Drives the two check windows the way a user would, through their widgets, and checks the
// database and the PDF text each step leaves behind. Each test starts from its own fresh
// WindowTestUser, which supplies the state, the host, a scripted asker and a way to open the
// database. The layout test has to save before it prints, because the database read-back comes
// from the saved layout. The run test writes the layout and the expense rows first and closes that
// connection before the printing window opens. kAccount names the bank account every window opens
// for, in the *FINANCE book at First Bank.
const WindowSubject kAccount{kBankAccountSubject, QStringLiteral("123"),
                             {{QStringLiteral("bank"), QStringLiteral("First Bank")}, {QStringLiteral("book"), QStringLiteral("*FINANCE")}}};

using tbtest::pdfText;

}  // namespace

class TstCheckWindows final : public QObject {
    Q_OBJECT
private slots:
    void layoutByDragging() {
        tbtest::WindowTestUser f;
        TBankSChk1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.openFor(kAccount);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // These starting values come from the layout the window loads when the account has none
        // saved. They anchor the drag and clamp checks below.
        QCOMPARE(w.picture->size(), QSize(567, 259));
        QCOMPARE(w.factorXEdit->text(), QStringLiteral("103"));

        // The payee line taken by the mouse and dropped 40 to the right and 10 down.
        const QRect payee = w.picture->itemRect(CheckItem::PayTo);
        // The grab point is 5 pixels inside the payee's top-left corner, so the press lands on
        // that item and not on a neighbour or the picture background.
        const QPoint grab = payee.topLeft() + QPoint(5, 5);
        QTest::mousePress(w.picture, Qt::LeftButton, {}, grab);
        QTest::mouseMove(w.picture, grab + QPoint(40, 10));
        QTest::mouseRelease(w.picture, Qt::LeftButton, {}, grab + QPoint(40, 10));
        // Dropping the item also selects it, so the caption and the position edits now describe
        // the payee.
        QCOMPARE(w.itemCaption->text(), QStringLiteral("Payee"));
        QCOMPARE(w.rules().layout().place(CheckItem::PayTo).x, 184.0);
        QCOMPARE(w.itemYEdit->text(), QStringLiteral("86"));

        // A width of 800 is clamped to 760, and the picture resizes to the clamped width at once.
        tbtest::retype(w.checkWidthEdit, QStringLiteral("800"));
        QCOMPARE(w.checkWidthEdit->text(), QStringLiteral("760"));
        QCOMPARE(w.picture->width(), 760);
        // The x limit follows the new width: positions run from 0 to 759, one less than 760.
        tbtest::retype(w.itemXEdit, QStringLiteral("9999"));
        QVERIFY(w.statusText->text().startsWith(QStringLiteral("Enter a position from 0 to 759")));
        // The box starts on, so one click turns printing of the payee off. It is saved as 0 in
        // CKPAYTO.
        w.printItemBox->click();

        w.saveButton->click();
        QCOMPARE(f.open().scalar(QStringLiteral("SELECT CKPAYTOX || '/' || CKWIDTH || '/' || CKPAYTO FROM CheckFile")).toString(),
                 QStringLiteral("99.0/760/0"));  // the x typed last, digit by digit: "99" went in, "999" did not

        // The test sample opens as a preview owned by the window, so findChild can reach it.
        w.printButton->click();
        auto* preview = w.findChild<TReportPreview*>();
        QVERIFY(preview);
        QCOMPARE(preview->windowTitle(), QStringLiteral("Test Check Print"));
        QTemporaryDir out;
        QVERIFY(preview->savePdf(out.filePath(QStringLiteral("sample.pdf"))));
        const QString text = pdfText(out.filePath(QStringLiteral("sample.pdf")));
        QVERIFY2(text.contains(QStringLiteral("Check No.")) && text.contains(QStringLiteral("Pay To The Order of")), qPrintable(text));
        preview->close();
    }

    void runOfChecksToPdf() {
        tbtest::WindowTestUser f;
        {
            Database db = f.open();
            CheckLayout layout = CheckLayout::fresh();
            // Only code 1 is set, and it gives two checks a page. All other layout values keep
            // CheckLayout::fresh's defaults.
            layout.perPageCode = 1;  // two a page
            saveCheckLayout(db, QStringLiteral("bob"), QStringLiteral("*FINANCE"), QStringLiteral("First Bank"), QStringLiteral("123"), layout);
            int tran = 0;
            // Three expenses, numbered 1 to 3 by tran, all marked "A" in the current month. The
            // large, small and fractional amounts each test a different wording of the amount.
            for (double amount : {105000.0, 5.0, 1234.56}) {
                ++tran;
                tbtest::TestDb::insert(db, E::kTable,
                                       {{E::EXUSER, "bob"}, {E::EXTRAN, QString::number(tran)}, {E::EXBKACCNT, "123"},
                                        {E::EXYRMNTH, QDate::currentDate().toString("yyyyMM")}, {E::EXCHKPRINT, "A"},
                                        {E::EXAMOUNT, amount}, {E::EXPAYEE, QStringLiteral("Payee %1").arg(tran)},
                                        {E::EXDESC, QStringLiteral("Memo %1").arg(tran)}});
            }
        }
        // The window opens only after the block above has ended, so the setup connection is closed
        // before the window reads the file.
        TBankPChk1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.openFor(kAccount);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // With nothing printed yet, the numbering starts at 1 and trial mode is on. Both are
        // changed before printing.
        QCOMPARE(w.firstNumberEdit->text(), QStringLiteral("1"));
        QVERIFY(w.trialBox->isChecked());
        w.firstNumberEdit->setText(QStringLiteral("101"));
        w.trialBox->setChecked(false);
        TReportPreview* preview = w.print();
        // If print returns no preview, the failure message lists everything the asker showed, so
        // the reason the print was refused is visible.
        QVERIFY2(preview, qPrintable(f.ask.shown.join('\n')));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Printing Checks"));
        // Making the preview marks nothing yet. The checks stay unprinted until the PDF is saved
        // below.
        QCOMPARE(f.open().scalar(QStringLiteral("SELECT COUNT(*) FROM Expenses WHERE EXCHKPRINT = 'P'")).toInt(), 0);

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("checks.pdf"));
        QVERIFY(preview->savePdf(path));
        const QString text = pdfText(path);
        // The text extractor ends each page with a form feed, so two form feeds mean two pages for
        // three checks at two a page.
        QCOMPARE(text.count(QLatin1Char('\f')), 2);  // two pages: checks 101 and 102, then 103
        // simplified() is applied to both sides, so runs of spaces and line breaks in the PDF text
        // do not matter. That is why the doubled spaces in the amount words can be matched.
        for (const QString& e : {QStringLiteral("One HUNDRED  Five THOUSAND  AND 00/100"), QStringLiteral("105,000.00"),
                                 QStringLiteral("Five AND 00/100"), QStringLiteral("1,234.56"), QStringLiteral("Payee 3"),
                                 QStringLiteral("Pay To the Order of"), QStringLiteral("103")})
            QVERIFY2(text.simplified().contains(e.simplified()), qPrintable(e + QStringLiteral(" not in:\n") + text));
        Database db = f.open();
        // The checks are numbered from 101 in insertion order and marked 'P'. The last number is
        // kept in CheckFile, and the window offers 104 next.
        QCOMPARE(db.scalar(QStringLiteral("SELECT group_concat(EXCHKNO) FROM Expenses WHERE EXCHKPRINT = 'P'")).toString(),
                 QStringLiteral("101,102,103"));
        QCOMPARE(db.scalar(QStringLiteral("SELECT CKLSTCHKNO FROM CheckFile")).toInt(), 103);
        QCOMPARE(w.firstNumberEdit->text(), QStringLiteral("104"));
        preview->close();
    }

    void noLayoutTold() {
        tbtest::WindowTestUser f;
        TBankPChk1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.openFor(kAccount);
        // Without a saved layout, opening the window only reports kSetUpLayoutFirst and leaves
        // printing off. The window is never shown.
        QCOMPARE(f.ask.shown.value(0), kSetUpLayoutFirst);
        QVERIFY(!w.printButton->isEnabled());
    }
};

QTEST_MAIN(TstCheckWindows)
#include "tst_checkwindows.moc"
