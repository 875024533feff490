// What every printed report is made of, as data, and how it falls onto pages. A report's rules give its
// header (title, optional second title line, column headings, the rule of hyphens) and its lines (texts at
// x positions in page units); the page flow places them on a virtual page of 8.3 × 10.8 page units (8.5 × 11
// for checks) scaled to a device's pixels: a header on every page, one line step of 0.15 units between lines,
// a new page once a line would start below 9.3 units. Nothing here draws: ReportPainter paints what the flow
// places on a canvas, the same way for the preview, the printer and a PDF.
#pragma once

#include <QString>

#include <vector>

namespace tb {

// The fonts of a page, as multiples of the report font setting (8 unless changed in the options).
enum class ReportFont { Header = 4, Body = 5, SubHeading = 6, Title = 7 };
inline int reportFontSize(ReportFont font, int multiplier) { return int(font) * multiplier; }

// One text of a line: where it starts across the page (page units) and in which font. A text that would
// run into the next text of its line is cut there with an ellipsis, unless it is an amount (`cut` false):
// an amount is always printed whole.
struct ReportText {
    double x = 0;
    QString text;
    ReportFont font = ReportFont::Body;
    bool cut = true;
};
inline ReportText textAt(double x, const QString& text) { return {x, text, ReportFont::Body, true}; }
inline ReportText amountAt(double x, const QString& text) { return {x, text, ReportFont::Body, false}; }

// One line of a report. It is printed `advance` page units below the line before it (one line step unless
// a report leaves extra space after a subtotal). A checked line starts a new page first when the line
// before it is already below the bottom limit; the lines of a subtotal and the totals at the end follow
// their line without the check, so that they are never parted from it.
struct ReportLine {
    std::vector<ReportText> texts;
    double advance = 0.15;
    bool checked = true;
};
// A line that follows the one before it without the bottom check (a subtotal under its rule, the totals).
inline ReportLine followingLine(std::vector<ReportText> texts, double advance = 0.15) {
    return {std::move(texts), advance, false};
}
// The short rule printed above a subtotal or a total.
inline const QString kSubtotalRule = QStringLiteral("-------------");

// The header block printed at the top of every page.
struct ReportHeader {
    QString title;
    QString subtitle;                   // a second title line at y 0.75, when not empty
    std::vector<ReportText> headings;   // at headingsY
    double headingsY = 1.1;             // 1.25 in the reports with a taller header
    double ruleY = 1.26;                // the line of hyphens under the headings
    double pageNumberX = 7.0;           // "Page No.:" (7.2 in some reports); the number at 7.8
    bool showUser = true;               // "User:" and the user under the page number
    // How far above the page's foot the bottom limit is (page units): 1.5 puts it at 9.3 units.
    double bottomMargin = 1.5;
};

// The virtual page scaled to a device: pixels per page unit across and down, positions truncated to a
// whole pixel.
class PageGeometry {
public:
    static constexpr double kReportWidth = 8.3, kReportHeight = 10.8;
    static constexpr double kCheckWidth = 8.5, kCheckHeight = 11.0;
    static constexpr double kLineStep = 0.15;
    static constexpr double kBottomMargin = 1.5;

    PageGeometry(int deviceWidth, int deviceHeight, double pageWidth = kReportWidth, double pageHeight = kReportHeight);

    double xRes() const { return m_xRes; }
    double yRes() const { return m_yRes; }
    double pageWidth() const { return m_pageWidth; }
    double pageHeight() const { return m_pageHeight; }
    int x(double units) const { return int(units * m_xRes); }
    int y(double units) const { return int(units * m_yRes); }
    // A line whose position is past this (in pixels) starts a new page first.
    double bottomLimit(double bottomMargin = kBottomMargin) const { return (m_pageHeight - bottomMargin) * m_yRes; }
    double lineStep() const { return kLineStep * m_yRes; }

private:
    double m_pageWidth, m_pageHeight;
    float m_xRes, m_yRes;  // single precision, as the page was always scaled
};

// Where a line of the report goes: its page (from 1) and the y of its texts in pixels.
struct PlacedLine {
    int page = 1;
    int y = 0;
    bool newPage = false;  // the line is the first of a page after the first
};

// Places lines one after another as they come, so that a report of any length is printed without holding
// its lines: the position under the header's rule starts every page.
class PageFlow {
public:
    PageFlow(const PageGeometry& geometry, const ReportHeader& header);
    PlacedLine place(const ReportLine& line);
    int pages() const { return m_page; }
    int firstLineY() const { return int(m_top); }

private:
    double m_top, m_step, m_limit, m_yRes;
    double m_y;
    int m_page = 1;
};

struct PageLayout {
    int pages = 1;
    int firstLineY = 0;  // the rule's y: the position the first line steps down from on every page
    std::vector<PlacedLine> lines;
};

// Places all of `lines` on pages of `geometry` under `header`.
PageLayout layOutReport(const PageGeometry& geometry, const ReportHeader& header, const std::vector<ReportLine>& lines);

// Amounts on reports: the general number format (no thousands separators, only the decimals needed:
// "1234.5") and the dollar picture "$###,###,##0.00" ("$1,234.50", "-$12.00"); both to the cent, never "-0".
QString reportGeneral(double amount);
QString reportDollars(double amount);
QString reportCents(qint64 cents);  // "$###,###,##0.00" of a sum kept in cents

}  // namespace tb
