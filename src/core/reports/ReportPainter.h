// The one routine that draws a report: the header block on every page and each line at the place the page
// flow gives it, on a canvas. The window layer's canvas is a QPainter on a printer, a preview page or a PDF
// writer, so the three never differ; a test's canvas records what is drawn where.
#pragma once

#include "core/reports/ReportPage.h"
#include "core/shell/Outcome.h"

#include <QDate>
#include <QSize>
#include <QTime>

#include <functional>

namespace tb {

// What a canvas draws with: a font size in canvas units, text measured and drawn with its top-left
// corner at a pixel, and pages.
class ReportCanvas {
public:
    virtual ~ReportCanvas() = default;
    // The printable area in device pixels.
    virtual QSize pageSize() const = 0;
    virtual void setFontSize(int canvasUnits) = 0;
    virtual int textWidth(const QString& text) const = 0;
    // The widest a character of the current font is: a text of n characters is never wider than n times this,
    // so most texts need not be measured to know that they fit.
    virtual int widestCharacter() const = 0;
    // `text` cut at its end with an ellipsis so that it is at most `width` pixels wide.
    virtual QString elided(const QString& text, int width) const = 0;
    virtual void drawText(int x, int y, const QString& text) = 0;
    // Ends the page and starts the next; false when the device cannot (the report stops there).
    virtual bool newPage() = 0;
};

// When and by whom the report is printed: the header's date, time and user.
struct ReportStamp {
    QDate date;
    QTime time;
    QString user;
};

// Draws one report. begin() prints the first page's header; each add() places and draws a line, starting
// a new page (with its header) when the flow says so; the lines need not be kept anywhere.
class ReportPainter {
public:
    ReportPainter(ReportCanvas& canvas, const ReportHeader& header, const ReportStamp& stamp, int fontMultiplier,
                  double pageWidth = PageGeometry::kReportWidth, double pageHeight = PageGeometry::kReportHeight);

    void begin();
    // False when the device refused a new page.
    bool add(const ReportLine& line);
    int pages() const { return m_flow.pages(); }
    const PageGeometry& geometry() const { return m_geometry; }

    // The hyphens of the rule under the headings: as many as reach from its start to the page's right edge.
    static QString ruleText(int count) { return QString(count, QLatin1Char('-')); }

private:
    void paintHeader(int page);
    void drawLine(const ReportLine& line, int y);

    ReportCanvas& m_canvas;
    ReportHeader m_header;
    ReportStamp m_stamp;
    int m_multiplier;
    PageGeometry m_geometry;
    PageFlow m_flow;
};

// A text at a fixed place of a page (page units from the top-left corner), in a font of `fontUnits` canvas
// units. A text with a `fitWidth` (page units) is printed smaller when it is wider than that, down to half
// its size; one that still does not fit is cut there with an ellipsis when `cut` allows (an amount never is).
struct PlacedText {
    double x = 0, y = 0;
    QString text;
    int fontUnits = 40;
    double fitWidth = 0;
    bool cut = false;
};
// Draws `texts` on the canvas at their places on the page of `geometry` (a check, a sample of one).
void drawPlacedTexts(ReportCanvas& canvas, const PageGeometry& geometry, const std::vector<PlacedText>& texts);

// Where a report's lines go as they are produced; false stops the report (the user cancelled).
using LineSink = std::function<bool(const ReportLine&)>;

// A report ready to print: its header, what produces its lines (as often as it is printed: the preview,
// then a printer or a PDF), how many lines to expect roughly (for progress), who prints it and when, the
// font setting and the virtual page.
struct ReportJob {
    ReportHeader header;
    std::function<bool(const LineSink&)> produce;
    qint64 expectedLines = 0;
    ReportStamp stamp;
    int fontMultiplier = 8;
    double pageWidth = PageGeometry::kReportWidth;
    double pageHeight = PageGeometry::kReportHeight;
};

// Prints all of `job` on `canvas`, one page after another. `keepGoing` is told how many lines are done
// after each line and stops the report by answering false. False when stopped or the device refused.
bool paintReport(ReportCanvas& canvas, const ReportJob& job, const std::function<bool(qint64 linesDone)>& keepGoing = {});

// Anything printed through the preview, a printer or a PDF: a report, a run of checks, a test check. Its
// title names the document; its paint routine draws every page on a canvas, telling `keepGoing` how many
// units (lines, checks) are done and stopping when it answers false; `printed`, when set, is run once
// the whole job went to a printer or into a PDF (never for the preview), and its refusal is shown.
struct PrintJob {
    QString title;
    double pageWidth = PageGeometry::kReportWidth;
    double pageHeight = PageGeometry::kReportHeight;
    qint64 expected = 0;
    std::function<bool(ReportCanvas&, const std::function<bool(qint64)>&)> paint;
    std::function<Outcome()> printed;
};
// A report as a print job.
PrintJob printJobOf(ReportJob job);

}  // namespace tb
