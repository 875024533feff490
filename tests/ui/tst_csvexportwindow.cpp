// The CSV export window driven through its widgets: opened on this month with the three tables' fields to tick
// (the row number not offered), Add, Delete and Clear on the file's list, the save dialog naming the file,
// a reversed period refused with no file, OK writing the file the field names as a job while the window goes
// on, and Cancel closing it.
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/shell/LongJob.h"
#include "core/utilities/CsvExport.h"
#include "storage/Columns.h"
#include "ui/shell/TJobProgress.h"
#include "ui/utilities/TUserCrtCsv1.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tb;

namespace {

void tick(QListWidget* list, const QString& column) {
    const auto found = list->findItems(column, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(column));
    found.first()->setCheckState(Qt::Checked);
}

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

}  // namespace

class TstCsvExportWindow final : public QObject {
    Q_OBJECT
private slots:
    void chooseFieldsAndWrite() {
        tbtest::WindowTestUser f;
        const QDate today = QDate::currentDate();
        const QString thisMonth = today.toString(QStringLiteral("yyyyMM"));
        {
            Database db = f.open();
            namespace I = col::Income;
            namespace E = col::Expenses;
            tbtest::TestDb::insert(db, I::kTable, {{I::INUSER, "bob"}, {I::INTRAN, "         1"}, {I::INCKYRMNTH, thisMonth},
                                                   {I::INAMOUNT, 1500.0}, {I::INPAYER, "Acme, Inc."}});
            tbtest::TestDb::insert(db, E::kTable, {{E::EXUSER, "bob"}, {E::EXTRAN, "         7"}, {E::EXYRMNTH, thisMonth},
                                                   {E::EXAMOUNT, -0.001}, {E::EXPAYEE, "=cmd"}});
        }
        TUserCrtCsv1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Create CSV File From Income, Expenses, and/or Investment History"));
        QCOMPARE(w.helpPage(), QStringLiteral("create_a_file_csv_file_from_inco.htm"));
        QCOMPARE(w.findChild<QLineEdit*>("SCFRYEAR")->text(), QString::number(today.year()));
        QCOMPARE(w.findChild<QLineEdit*>("SCTOYEAR")->text(), QString::number(today.year()));
        QCOMPARE(w.findChild<QListWidget*>("ListBox1")->currentRow(), today.month() - 1);
        QCOMPARE(w.findChild<QListWidget*>("ListBox2")->currentRow(), today.month() - 1);
        QCOMPARE(w.findChild<QListWidget*>("ListBox2")->item(6)->text(), QStringLiteral("july"));
        QCOMPARE(w.findChild<QListWidget*>("ListBox1")->toolTip(), QStringLiteral("Selectl Month"));
        QCOMPARE(w.findChild<QLineEdit*>("Edit1")->text(), QStringLiteral("IncExpInvFile"));
        QVERIFY(w.findChild<QRadioButton*>("RDTRANNO")->isChecked());
        QCOMPARE(w.findChild<QLabel*>("Label3")->text(), QStringLiteral("To:"));

        // Every column of each table, the row number shown but not offered.
        QListWidget* income = w.findChild<QListWidget*>("ListBox3");
        QListWidget* expenses = w.findChild<QListWidget*>("ListBox4");
        QListWidget* invest = w.findChild<QListWidget*>("ListBox5");
        QCOMPARE(entries(income), CsvExport::columnsOf(CsvExport::Income));
        QCOMPARE(entries(invest), CsvExport::columnsOf(CsvExport::Investments));
        QVERIFY(!(income->item(0)->flags() & Qt::ItemIsEnabled));
        QVERIFY(expenses->item(1)->flags() & Qt::ItemIsUserCheckable);

        // Add: ticked in any order, listed in table order, income first.
        tick(invest, "VHNAME");
        tick(expenses, "EXAMOUNT");
        tick(income, "INPAYER");
        tick(income, "INAMOUNT");
        QListWidget* chosen = w.findChild<QListWidget*>("ListBox6");
        QTest::mouseClick(w.findChild<QPushButton*>("AddtoListBtn"), Qt::LeftButton);
        QCOMPARE(entries(chosen), (QStringList{"Income.INAMOUNT", "Income.INPAYER", "Expenses.EXAMOUNT", "InvestHistory.VHNAME"}));
        chosen->setCurrentRow(3);
        QTest::mouseClick(w.findChild<QPushButton*>("DeleteBtn"), Qt::LeftButton);
        QCOMPARE(entries(chosen), (QStringList{"Income.INAMOUNT", "Income.INPAYER", "Expenses.EXAMOUNT"}));
        QTest::mouseClick(w.findChild<QPushButton*>("DeleteAllBtn"), Qt::LeftButton);
        QVERIFY(entries(chosen).isEmpty());
        QTest::mouseClick(w.findChild<QPushButton*>("AddtoListBtn"), Qt::LeftButton);
        QCOMPARE(chosen->count(), 4);
        chosen->setCurrentRow(3);
        QTest::mouseClick(w.findChild<QPushButton*>("DeleteBtn"), Qt::LeftButton);

        // The double click on the file's field names the file through the save dialog.
        QString dialogStart;
        const QString target = f.dir.filePath(QStringLiteral("export.csv"));
        w.chooseFile = [&](const QString& startAt) {
            dialogStart = startAt;
            return target;
        };
        QLineEdit* file = w.findChild<QLineEdit*>("Edit1");
        QTest::mouseDClick(file, Qt::LeftButton);
        QCOMPARE(dialogStart, QDir::cleanPath(f.dir.filePath(QStringLiteral("IncExpInvFile.csv"))));
        QCOMPARE(file->text(), QDir::toNativeSeparators(target));

        // A reversed period is refused and writes nothing.
        QListWidget* fromMonth = w.findChild<QListWidget*>("ListBox1");
        w.findChild<QLineEdit*>("SCFRYEAR")->setText(QString::number(today.year() + 1));
        QTest::mouseClick(w.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        QCOMPARE(f.ask.shown, QStringList{kCsvReversed});
        QVERIFY(!QFileInfo::exists(target));

        // OK writes the file the field names; the window goes on while the job runs and tells where it went.
        f.ask.shown.clear();
        w.findChild<QLineEdit*>("SCFRYEAR")->setText(QString::number(today.year()));
        fromMonth->setCurrentRow(0);
        w.findChild<QRadioButton*>("RDTABLE")->click();
        w.findChild<QPushButton*>("OKBtn")->click();
        QVERIFY(w.rules().isRunning());
        QVERIFY(!w.findChild<QPushButton*>("OKBtn")->isEnabled());
        QVERIFY(w.progress->bar->isVisibleTo(&w));
        QVERIFY(w.isVisible());
        QSignalSpy finished(w.rules().job(), &LongJob::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(f.ask.shown, QStringList{kCsvCreated + QDir::toNativeSeparators(target)});
        QCOMPARE(w.statusText->text(), kCsvCreated + QDir::toNativeSeparators(target));
        QVERIFY(w.findChild<QPushButton*>("OKBtn")->isEnabled());
        QVERIFY(!w.progress->bar->isVisibleTo(&w));
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), QByteArray("\"INAMOUNT\",\"INPAYER\"\r\n1500.00,\"Acme, Inc.\"\r\n\"EXAMOUNT\"\r\n0.00\r\n"));

        QTest::mouseClick(w.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
};

QTEST_MAIN(TstCsvExportWindow)
#include "tst_csvexportwindow.moc"
