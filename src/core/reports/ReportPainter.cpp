/*
 * Draws a report on a canvas. ReportPainter prints each page's header and the lines where its
 * PageFlow puts them, with begin() called before the first add(). paintReport feeds a ReportJob's
 * produced lines through one painter and passes the running count to keepGoing, and printJobOf
 * wraps that into a PrintJob. drawPlacedTexts draws texts at fixed places, shrinking them to fit.
 */
#include "core/reports/ReportPainter.h"

#include "core/shell/Format.h"

#include <algorithm>

namespace tb {

namespace {

// The gap left between a cut text and the column after it.
constexpr double kColumnGap = 0.05;

}  // namespace

// m_geometry and m_header are declared before m_flow, so they are built before m_flow reads them.
ReportPainter::ReportPainter(ReportCanvas& canvas, const ReportHeader& header, const ReportStamp& stamp,
                             int fontMultiplier, double pageWidth, double pageHeight)
    : m_canvas(canvas),
      m_header(header),
      m_stamp(stamp),
      m_multiplier(fontMultiplier),
      m_geometry(canvas.pageSize().width(), canvas.pageSize().height(), pageWidth, pageHeight),
      m_flow(m_geometry, m_header) {}

// The flow starts on page 1 without asking for a new page, so the first header is drawn here.
void ReportPainter::begin() { paintHeader(1); }

bool ReportPainter::add(const ReportLine& line) {
    const PlacedLine placed = m_flow.place(line);
    // The canvas page is started before its header is drawn; if the canvas refuses, the line is
    // not drawn and the report stops.
    if (placed.newPage) {
        if (!m_canvas.newPage()) return false;
        paintHeader(placed.page);
    }
    drawLine(line, placed.y);
    return true;
}

void ReportPainter::paintHeader(int page) {
    const PageGeometry& g = m_geometry;
    m_canvas.setFontSize(reportFontSize(ReportFont::Header, m_multiplier));
    m_canvas.drawText(g.x(0.2), g.y(0.2), QStringLiteral("Date:"));
    m_canvas.drawText(g.x(0.7), g.y(0.2), shortDate(m_stamp.date));
    m_canvas.drawText(g.x(0.2), g.y(0.32), QStringLiteral("Time:"));
    m_canvas.drawText(g.x(0.7), g.y(0.32), longTime(m_stamp.time));
    m_canvas.drawText(g.x(m_header.pageNumberX), g.y(0.2), QStringLiteral("Page No.:"));
    m_canvas.drawText(g.x(7.8), g.y(0.2), QString::number(page));
    if (m_header.showUser) {
        m_canvas.drawText(g.x(7.0), g.y(0.32), QStringLiteral("User:"));
        m_canvas.drawText(g.x(7.8), g.y(0.32), m_stamp.user);
    }

    // The title centred across the page, and the second title line under it.
    m_canvas.setFontSize(reportFontSize(ReportFont::Title, m_multiplier));
    const double across = g.pageWidth() * g.xRes();
    // The title is centred by measuring it in the title font; for example, 830 pixels across and a
    // title 230 pixels wide start it at x 300.
    m_canvas.drawText(int((across - m_canvas.textWidth(m_header.title)) / 2), g.y(0.6), m_header.title);
    if (!m_header.subtitle.isEmpty())
        m_canvas.drawText(int((across - m_canvas.textWidth(m_header.subtitle)) / 2), g.y(0.75), m_header.subtitle);

    for (const ReportText& heading : m_header.headings) {
        m_canvas.setFontSize(reportFontSize(heading.font, m_multiplier));
        m_canvas.drawText(g.x(heading.x), g.y(m_header.headingsY), heading.text);
    }
    // The rule runs from its start to the right edge of the printable area.
    m_canvas.setFontSize(reportFontSize(ReportFont::Body, m_multiplier));
    // The hyphen width is at least 1 so the division below never divides by zero; with 10-pixel
    // hyphens starting at x 20 on an 830-pixel page, the rule has 81 hyphens.
    const int hyphen = std::max(1, m_canvas.textWidth(QStringLiteral("-")));
    m_canvas.drawText(g.x(0.2), g.y(m_header.ruleY), ruleText(std::max(0, (int(across) - g.x(0.2)) / hyphen)));
}

void ReportPainter::drawLine(const ReportLine& line, int y) {
    std::vector<const ReportText*> texts;
    // Empty texts are dropped so that they neither draw nor set the cut edge of the text before
    // them.
    for (const ReportText& t : line.texts)
        if (!t.text.isEmpty()) texts.push_back(&t);
    // The sort is stable, so texts at the same x keep their order in the line.
    std::stable_sort(texts.begin(), texts.end(), [](const ReportText* a, const ReportText* b) { return a->x < b->x; });
    const int right = int(m_geometry.pageWidth() * m_geometry.xRes());
    for (size_t i = 0; i < texts.size(); ++i) {
        const ReportText& t = *texts[i];
        m_canvas.setFontSize(reportFontSize(t.font, m_multiplier));
        const int x = m_geometry.x(t.x);
        QString shown = t.text;
        if (t.cut) {
            // A text stops short of the next one on its line (or of the page's edge) rather than run into it.
            const int edge = i + 1 < texts.size() ? m_geometry.x(texts[i + 1]->x - kColumnGap) : right;
            // The character-count bound skips measuring texts that surely fit, and qint64 keeps
            // the product from overflowing. Amounts (cut false) are always drawn whole.
            if (qint64(shown.size()) * m_canvas.widestCharacter() > edge - x && m_canvas.textWidth(shown) > edge - x)
                shown = m_canvas.elided(shown, std::max(0, edge - x));
        }
        m_canvas.drawText(x, y, shown);
    }
}

bool paintReport(ReportCanvas& canvas, const ReportJob& job, const std::function<bool(qint64)>& keepGoing) {
    ReportPainter painter(canvas, job.header, job.stamp, job.fontMultiplier, job.pageWidth, job.pageHeight);
    painter.begin();
    qint64 done = 0;
    return job.produce([&](const ReportLine& line) {
        if (!painter.add(line)) return false;
        // Without keepGoing, every line is drawn; otherwise it is told the running count after
        // each line.
        return !keepGoing || keepGoing(++done);
    });
}

void drawPlacedTexts(ReportCanvas& canvas, const PageGeometry& geometry, const std::vector<PlacedText>& texts) {
    for (const PlacedText& t : texts) {
        int units = t.fontUnits;
        canvas.setFontSize(units);
        if (t.fitWidth > 0) {
            // Smaller, down to half the size, until the text fits its width.
            const int room = geometry.x(t.fitWidth);
            while (units > t.fontUnits / 2 && canvas.textWidth(t.text) > room) canvas.setFontSize(--units);
            if (t.cut && canvas.textWidth(t.text) > room) {
                canvas.drawText(geometry.x(t.x), geometry.y(t.y), canvas.elided(t.text, room));
                continue;
            }
        }
        canvas.drawText(geometry.x(t.x), geometry.y(t.y), t.text);
    }
}

PrintJob printJobOf(ReportJob job) {
    PrintJob print;
    print.title = job.header.title;
    print.pageWidth = job.pageWidth;
    print.pageHeight = job.pageHeight;
    print.expected = job.expectedLines;
    // The job is moved into the closure, so the PrintJob owns its producer and can paint it again
    // for each output; printed stays unset.
    print.paint = [job = std::move(job)](ReportCanvas& canvas, const std::function<bool(qint64)>& keepGoing) {
        return paintReport(canvas, job, keepGoing);
    };
    return print;
}

}  // namespace tb
