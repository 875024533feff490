// The page every report is printed on: the scale of a 4,980 × 6,480 pixel page, the first line under the
// rule, a new page once a line passes 9.3 units (totals excepted), the font sizes of a report font setting,
// and what the paint routine draws where: the header on every page with its page number, the centred
// title, texts cut before the next column while amounts never are.
#include "core/reports/ReportPainter.h"

#include <QtTest>

using namespace tb;

namespace {

// A canvas that records what is drawn: every character is 10 pixels per 8 canvas units wide.
class RecordingCanvas final : public ReportCanvas {
public:
    struct Drawn {
        int page, x, y, size;
        QString text;
    };
    QSize size{4980, 6480};
    int pageLimit = 1000;
    std::vector<Drawn> drawn;
    int page = 1;

    QSize pageSize() const override { return size; }
    void setFontSize(int units) override { m_size = units; }
    int textWidth(const QString& text) const override { return int(text.size()) * widestCharacter(); }
    int widestCharacter() const override { return m_size * 10 / 8; }
    QString elided(const QString& text, int width) const override {
        QString t = text;
        while (!t.isEmpty() && textWidth(t + QStringLiteral("…")) > width) t.chop(1);
        return t + QStringLiteral("…");
    }
    void drawText(int x, int y, const QString& text) override { drawn.push_back({page, x, y, m_size, text}); }
    bool newPage() override {
        if (page >= pageLimit) return false;
        ++page;
        return true;
    }
    const Drawn* find(const QString& text, int onPage = 1) const {
        for (const Drawn& d : drawn)
            if (d.text == text && d.page == onPage) return &d;
        return nullptr;
    }

private:
    int m_size = 0;
};

ReportHeader sampleHeader() {
    ReportHeader h;
    h.title = QStringLiteral("Income Transaction Report");
    h.headings = {textAt(0.2, QStringLiteral("Transaction")), textAt(3.0, QStringLiteral("Description"))};
    return h;
}

}  // namespace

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
        std::vector<ReportLine> lines(60);
        lines.push_back(followingLine({}));
        lines.push_back(followingLine({}));
        const PageLayout layout = layOutReport(g, sampleHeader(), lines);
        QCOMPARE(layout.firstLineY, 756);
        QCOMPARE(layout.lines.front().y, 846);
        QCOMPARE(layout.lines.front().page, 1);
        // The line after the first one below 5,580 pixels (line 53 at 5,616) starts page 2 under the rule.
        QCOMPARE(layout.lines[53].y, 5616);
        QCOMPARE(layout.lines[53].page, 1);
        QCOMPARE(layout.lines[54].page, 2);
        QVERIFY(layout.lines[54].newPage);
        QCOMPARE(layout.lines[54].y, 846);
        QCOMPARE(layout.pages, 2);
        // Totals follow the last line on its page.
        QCOMPARE(layout.lines.back().page, 2);
    }

    // Extra space after a subtotal, and a report whose limit is lower on the page.
    void advanceAndLimit() {
        const PageGeometry g(4980, 6480);
        ReportHeader h = sampleHeader();
        std::vector<ReportLine> lines{ReportLine{}, followingLine({}, 0.22)};
        PageLayout layout = layOutReport(g, h, lines);
        QCOMPARE(layout.lines[1].y, 846 + 132);
        h.bottomMargin = 1.2;
        layout = layOutReport(g, h, std::vector<ReportLine>(60));
        // The limit at 9.6 units (5,760 pixels): line 55 at 5,796 is the last of the page.
        QCOMPARE(layout.lines[55].page, 1);
        QCOMPARE(layout.lines[56].page, 2);
    }

    void fontSizes() {
        QCOMPARE(reportFontSize(ReportFont::Header, 8), 32);
        QCOMPARE(reportFontSize(ReportFont::Title, 8), 56);
        QCOMPARE(reportFontSize(ReportFont::Body, 8), 40);
    }

    void amountFormats_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("general");
        QTest::addColumn<QString>("dollars");
        QTest::newRow("whole") << 1234.0 << "1234" << "$1,234.00";
        QTest::newRow("one decimal") << 1234.5 << "1234.5" << "$1,234.50";
        QTest::newRow("cents") << 0.07 << "0.07" << "$0.07";
        QTest::newRow("negative") << -12.3 << "-12.3" << "-$12.30";
        QTest::newRow("no minus zero") << -0.001 << "0" << "$0.00";
        QTest::newRow("millions") << 1234567.891 << "1234567.89" << "$1,234,567.89";
    }
    void amountFormats() {
        QFETCH(double, amount);
        QFETCH(QString, general);
        QFETCH(QString, dollars);
        QCOMPARE(reportGeneral(amount), general);
        QCOMPARE(reportDollars(amount), dollars);
    }

    // The header of every page: where each part is, the page number printed before it grows, the title
    // centred in its font.
    void headerOnEveryPage() {
        RecordingCanvas canvas;
        ReportJob job;
        job.header = sampleHeader();
        job.stamp = {QDate(2024, 3, 5), QTime(14, 5, 6), QStringLiteral("bob")};
        job.produce = [](const LineSink& sink) {
            for (int i = 0; i < 120; ++i)
                if (!sink(ReportLine{{textAt(0.2, QString::number(i))}})) return false;
            return true;
        };
        QVERIFY(paintReport(canvas, job));
        QCOMPARE(canvas.page, 3);
        for (int page = 1; page <= 3; ++page) {
            const auto* number = canvas.find(QStringLiteral("Page No.:"), page);
            QVERIFY(number);
            QCOMPARE(number->x, 4200);
            QCOMPARE(number->y, 120);
            QVERIFY(canvas.find(QString::number(page), page));
            QCOMPARE(canvas.find(QStringLiteral("User:"), page)->y, 192);
            QCOMPARE(canvas.find(QStringLiteral("bob"), page)->x, 4680);
        }
        const auto* title = canvas.find(QStringLiteral("Income Transaction Report"));
        QCOMPARE(title->size, 56);
        QCOMPARE(title->y, 360);
        QCOMPARE(title->x, (4980 - 25 * 70) / 2);
        QCOMPARE(canvas.find(QStringLiteral("Description"))->y, 660);
        QCOMPARE(canvas.find(QStringLiteral("Date:"))->size, 32);
        // The first line one step under the rule, and the first line of page 2 in the same place.
        QCOMPARE(canvas.find(QStringLiteral("0"))->y, 846);
        QCOMPARE(canvas.find(QStringLiteral("54"), 2)->y, 846);
        // The rule reaches the right edge and no further.
        for (const auto& d : canvas.drawn) {
            if (!d.text.startsWith(QStringLiteral("----"))) continue;
            QCOMPARE(d.y, 756);
            QVERIFY(d.x + d.text.size() * 50 <= 4980);
            QVERIFY(d.x + (d.text.size() + 1) * 50 > 4980);
        }
    }

    // A long text stops short of the next column with an ellipsis; an amount is printed whole even where
    // it meets the next text; the last text of a line may run to the page's edge.
    void longTextsAreCut() {
        RecordingCanvas canvas;
        ReportJob job;
        job.header = sampleHeader();
        const QString long40 = QStringLiteral("A description of exactly forty letters!!");
        job.produce = [&](const LineSink& sink) {
            return sink(ReportLine{{textAt(3.0, long40), amountAt(4.5, QStringLiteral("$1,234,567,890.00")),
                                    textAt(5.0, QStringLiteral("Payee")), textAt(6.2, long40)}});
        };
        QVERIFY(paintReport(canvas, job));
        const auto line = [&](int x) -> const RecordingCanvas::Drawn* {
            for (const auto& d : canvas.drawn)
                if (d.x == x && d.y == 846) return &d;
            return nullptr;
        };
        QVERIFY(line(1800)->text.endsWith(QStringLiteral("…")));
        QVERIFY(1800 + line(1800)->text.size() * 50 <= 2700 - 30);
        QCOMPARE(line(2700)->text, QStringLiteral("$1,234,567,890.00"));
        QVERIFY(line(3720)->text.endsWith(QStringLiteral("…")));
        QVERIFY(3720 + line(3720)->text.size() * 50 <= 4980);
    }

    // A device that refuses a new page stops the report there.
    void refusedPageStops() {
        RecordingCanvas canvas;
        canvas.pageLimit = 1;
        ReportJob job;
        job.header = sampleHeader();
        int produced = 0;
        job.produce = [&](const LineSink& sink) {
            for (int i = 0; i < 100; ++i, ++produced)
                if (!sink(ReportLine{{textAt(0.2, QStringLiteral("x"))}})) return false;
            return true;
        };
        QVERIFY(!paintReport(canvas, job));
        QCOMPARE(produced, 54);
    }
};

QTEST_GUILESS_MAIN(TstReportPage)
#include "tst_reportpage.moc"
