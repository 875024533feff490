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
#include <QTextEdit>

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

    // Back and Next through the pages; past page 9 Next only wraps the number, the page stays as it was.
    void gettingStartedPaging() {
        TQuikStart1 w;
        w.show();
        const auto shown = [&w] { return w.textArea()->toPlainText(); };
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));

        w.backAction()->trigger();
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));

        w.nextAction()->trigger();
        QCOMPARE(shown(), QuikStart::pageText(2));
        w.nextAction()->trigger();
        QCOMPARE(shown(), QuikStart::pageText(3));
        w.backAction()->trigger();
        QCOMPARE(w.page(), 2);
        QCOMPARE(shown(), QuikStart::pageText(2));

        while (w.page() < 10) w.nextAction()->trigger();
        QCOMPARE(shown(), QuikStart::pageText(10));
        w.nextAction()->trigger();
        QCOMPARE(w.page(), 1);
        QVERIFY(shown() != QuikStart::pageText(1));
        QCOMPARE(shown(), QuikStart::pageText(10));
        w.nextAction()->trigger();
        QCOMPARE(w.page(), 2);
        QCOMPARE(shown(), QuikStart::pageText(2));

        // A new show starts again on page 1; Close hides the window.
        w.closeAction()->trigger();
        QVERIFY(!w.isVisible());
        w.show();
        QCOMPARE(w.page(), 1);
        QCOMPARE(shown(), QuikStart::pageText(1));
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
        QVERIFY(w.width() >= TTallybrookAbout1::kWidth && w.height() >= TTallybrookAbout1::kHeight);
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
