// The page every report is printed on: the scale of a 4,980 × 6,480 pixel page, the first line under the
// rule, a new page once a line passes 9.3 units (totals excepted), and the font sizes of a report font setting.
#include "core/reports/ReportPage.h"

#include <QtTest>

using namespace tb;

class TstReportPage final : public QObject {
    Q_OBJECT
private slots:
    void geometry() {
        const PageGeometry g(4980, 6480);
        QCOMPARE(g.xRes(), 600.0);
        QCOMPARE(g.yRes(), 600.0);
        QCOMPARE(g.bottomLimit(), 5580.0);
        QCOMPARE(g.x(0.2), 120);
        const PageGeometry check(5100, 6600, PageGeometry::kCheckWidth, PageGeometry::kCheckHeight);
        QCOMPARE(check.yRes(), 600.0);
    }

    void linesOnPages() {
        const PageGeometry g(4980, 6480);
        ReportHeader header;
        header.title = QStringLiteral("Income Transaction Report");
        std::vector<ReportLine> lines(60);
        lines.push_back({{}, true});
        lines.push_back({{}, true});
        const PageLayout layout = layOutReport(g, header, lines);
        QCOMPARE(layout.firstLineY, 756);
        QCOMPARE(layout.lines.front().y, 846);
        QCOMPARE(layout.lines.front().page, 1);
        // The line after the first one below 5,580 pixels (line 53 at 5,616) starts page 2 under the rule.
        int firstOnTwo = -1;
        for (const PlacedLine& p : layout.lines) {
            QVERIFY(p.y <= 5580 + 90);
            if (p.page == 2 && firstOnTwo < 0) firstOnTwo = p.line;
        }
        QCOMPARE(firstOnTwo, 54);
        QCOMPARE(layout.lines[53].y, 5616);
        QCOMPARE(layout.lines[size_t(firstOnTwo)].y, 846);
        QCOMPARE(layout.pages, 2);
        // Totals follow the last line on its page.
        QCOMPARE(layout.lines.back().page, 2);
    }

    void fontSizes() {
        QCOMPARE(reportFontSize(ReportFont::Header, 8), 32);
        QCOMPARE(reportFontSize(ReportFont::Title, 8), 56);
        QCOMPARE(reportFontSize(ReportFont::Body, 8), 40);
    }
};

QTEST_GUILESS_MAIN(TstReportPage)
#include "tst_reportpage.moc"
