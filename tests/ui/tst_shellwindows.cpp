// The small windows of the main window: Getting Started paging, the Calendar and the About globe.
#include "core/shell/AppState.h"
#include "core/utilities/QuikStart.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TSphereView.h"
#include "ui/shell/TTallybrookAbout1.h"
#include "ui/utilities/TQuikStart1.h"
#include "ui/utilities/TUserCaldr1.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "FakeHost.h"

using namespace tb;

namespace {


// Pixels of an image that are not the given colour.
int pixelsOtherThan(const QImage& image, QColor colour) {
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) != colour) ++n;
    return n;
}

}  // namespace

class TstShellWindows final : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    std::unique_ptr<AppState> m_state;
    FakeHost m_host{700, {100, 50, 900, 600}};

private slots:
    void init() {
        QVERIFY(m_root.isValid());
        m_state = std::make_unique<AppState>(m_root.path());
        m_host.windows.clear();
    }
    void cleanup() { m_state.reset(); }

    // Back and Next through the pages: each page has something of its own to read, Back is offered only
    // when there is a page before and Next only when there is one after.
    void gettingStartedPaging() {
        TQuikStart1 w;
        w.show();
        const auto shown = [&w] { return w.textArea()->toPlainText(); };
        const int pages = QuikStart::pageCount();
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));
        QVERIFY(!w.backAction()->isEnabled());
        QVERIFY(w.nextAction()->isEnabled());
        QCOMPARE(w.pageLabel()->text(), QString("Page 1 of %1").arg(pages));

        w.backAction()->trigger();  // nothing before the first page
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));

        QStringList seen{shown()};
        while (w.nextAction()->isEnabled()) {
            w.nextAction()->trigger();
            QCOMPARE(shown(), QuikStart::pageText(w.page()));
            QVERIFY(w.backAction()->isEnabled());
            QVERIFY2(!seen.contains(shown()), qPrintable(shown()));  // no page repeats another
            seen << shown();
        }
        QCOMPARE(w.page(), pages);
        QCOMPARE(seen.size(), pages);
        QCOMPARE(w.pageLabel()->text(), QString("Page %1 of %1").arg(pages));
        w.nextAction()->trigger();  // nothing after the last page
        QCOMPARE(w.page(), pages);
        QCOMPARE(shown(), QuikStart::pageText(pages));

        w.backAction()->trigger();
        QCOMPARE(w.page(), pages - 1);
        QCOMPARE(shown(), QuikStart::pageText(pages - 1));
        QVERIFY(w.nextAction()->isEnabled());

        // A new show starts again on page 1; Close hides the window.
        w.closeAction()->trigger();
        QVERIFY(!w.isVisible());
        w.show();
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));
        QVERIFY(!w.backAction()->isEnabled());
    }

    // The guide walks a new user through the steps in order, one step a page, each page a heading and
    // text of its own, in this program's words only.
    void gettingStartedPagesSayEachStep_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("says");
        QTest::newRow("welcome") << 1 << QStringList{"Welcome to Tallybrook"};
        QTest::newRow("how to start") << 2 << QStringList{"Cancel", "Create New User", "User ID", "Password",
                                                          "Lockwright", "leave the Old Password blank"};
        QTest::newRow("files first") << 3 << QStringList{"contacts", "Bank accounts", "Payers and payees",
                                                         "Credit cards"};
        QTest::newRow("ways to build contacts") << 4 << QStringList{"by hand", "address book", "contact file"};
        QTest::newRow("linking") << 5 << QStringList{"Options", "Use Internal Contact Table", "*FINANCE"};
        QTest::newRow("bank accounts") << 6 << QStringList{"Bank Account Maintenance", "add button", "tool bar"};
        QTest::newRow("transactions") << 7 << QStringList{"income", "expenses", "investments"};
    }
    void gettingStartedPagesSayEachStep() {
        QFETCH(int, page);
        QFETCH(QStringList, says);
        QCOMPARE(QuikStart::pageCount(), 7);
        const QString text = QuikStart::pageText(page);
        for (const QString& words : says) QVERIFY2(text.contains(words), qPrintable(words + " on page " + QString::number(page)));
        const QStringList lines = text.split('\n');
        QVERIFY(!lines.first().isEmpty());          // a heading
        QVERIFY(lines.size() > 3);                  // and text under it
        QVERIFY(!lines.last().trimmed().isEmpty()); // no blank lines to page through
        for (const char* foreign : {"Quillpost", "http", "www.", ".com"}) QVERIFY2(!text.contains(foreign), foreign);
    }

    // Every page reads whole in the window as it opens: no line wraps or runs past the edge, and no page
    // needs the scroll bar.
    void gettingStartedPagesFitTheWindow() {
        TQuikStart1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTextEdit* text = w.textArea();
        for (int page = 1; page <= QuikStart::pageCount(); ++page) {
            QCOMPARE(w.page(), page);
            QCOMPARE(text->document()->blockCount(), QuikStart::pages()[page - 1].size());
            for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
                QVERIFY2(b.layout()->lineCount() <= 1, qPrintable(QString("wraps on page %1: %2").arg(page).arg(b.text())));
            QVERIFY2(!text->verticalScrollBar()->isVisible() && text->verticalScrollBar()->maximum() == 0,
                     qPrintable(QString("page %1 needs scrolling").arg(page)));
            w.nextAction()->trigger();
        }
    }

    void calendarShowsTodayAndCloses_data() {
        QTest::addColumn<bool>("useOk");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void calendarShowsTodayAndCloses() {
        QFETCH(bool, useOk);
        TUserCaldr1 w(*m_state, m_host);
        w.show();
        QCOMPARE(w.calendar()->selectedDate(), QDate::currentDate());
        QCOMPARE(m_host.entries(), QStringList{QStringLiteral("Calendar")});

        w.calendar()->setSelectedDate(QDate::currentDate().addMonths(-5));
        QTest::mouseClick(useOk ? w.okButton() : w.cancelButton(), Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QVERIFY(m_host.entries().isEmpty());

        w.show();
        QCOMPARE(w.calendar()->selectedDate(), QDate::currentDate());
        QCOMPARE(w.calendar()->monthShown(), QDate::currentDate().month());
    }

    // The globe is drawn on the grey ground, and turning it changes the picture (a full turn does not).
    void sphereRenders() {
        TSphereView view;
        view.resize(440, 420);
        view.setAngle(0);
        const QImage shot = view.grab().toImage();
        QCOMPARE(QColor(shot.pixel(2, 2)), view.background());
        const QRect disc((440 - 400) / 2, (420 - 400) / 2, 400, 400);
        const QImage inner = shot.copy(disc.adjusted(80, 80, -80, -80));
        QCOMPARE(pixelsOtherThan(inner, view.background()), inner.width() * inner.height());

        const QImage at0 = view.renderFrame(0);
        QVERIFY(view.renderFrame(90) != at0);
        QVERIFY(view.renderFrame(180) != at0);
        QCOMPARE(view.renderFrame(360), at0);
        QCOMPARE(QColor::fromRgba(at0.pixel(0, 0)).alpha(), 0);
    }

    // At its default size the About window shows its text and the whole globe with grey around it.
    void aboutShowsTextAndGlobeWhole() {
        TTallybrookAbout1 w(*m_state, m_host);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.width() >= TTallybrookAbout1::kLook.size.width() && w.height() >= TTallybrookAbout1::kLook.size.height());
        const int side = w.sphere()->diameter() + 2 * TSphereView::kMargin;
        QVERIFY2(w.sphere()->width() >= side && w.sphere()->height() >= side,
                 qPrintable(QString("%1 x %2").arg(w.sphere()->width()).arg(w.sphere()->height())));
        const QImage shot = w.sphere()->grab().toImage();
        for (const QPoint& edge : {QPoint(shot.width() / 2, 1), QPoint(shot.width() / 2, shot.height() - 2),
                                   QPoint(1, shot.height() / 2), QPoint(shot.width() - 2, shot.height() / 2)})
            QCOMPARE(QColor(shot.pixel(edge)), w.sphere()->background());
        QLabel* text = w.label();
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        w.close();
    }

    // The globe turns only while the About window is shown.
    void aboutTurnsWhileShown() {
        TTallybrookAbout1 w(*m_state, m_host);
        QVERIFY(!w.sphere()->isTurning());
        w.show();
        QCOMPARE(m_host.entries(), QStringList{QStringLiteral("About Tallybrook")});
        QTRY_VERIFY(w.sphere()->isTurning());
        w.close();
        QVERIFY(!w.sphere()->isTurning());
        QVERIFY(m_host.entries().isEmpty());
    }
};

QTEST_MAIN(TstShellWindows)
#include "tst_shellwindows.moc"
