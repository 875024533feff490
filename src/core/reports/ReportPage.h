// What every printed report is made of, as data, and how it falls onto pages. A report's rules give its
// header (title, optional second title line, column headings, the rule of hyphens) and its lines (texts at
// x positions in page units); the page layout places them on a virtual page of 8.3 × 10.8 page units (8.5 × 11
// for checks) scaled to a device's pixels: a header on every page, one line step of 0.15 units between lines,
// a new page once a line would start below 9.3 units. Nothing here draws: the window layer paints what the
// layout places, the same way for the preview, the printer and a PDF.
#pragma once

#include <QString>

#include <vector>

namespace tb {

// The fonts of a page, as multiples of the report font setting (8 unless changed in the options).
enum class ReportFont { Header = 4, Body = 5, SubHeading = 6, Title = 7 };
inline int reportFontSize(ReportFont font, int multiplier) { return int(font) * multiplier; }

// One text of a line: where it starts across the page (page units) and in which font.
struct ReportText {
    double x = 0;
    QString text;
    ReportFont font = ReportFont::Body;
};

// One line of a report. Total lines at the end of a report follow the last line without the bottom check.
struct ReportLine {
    std::vector<ReportText> texts;
    bool total = false;
};

// The header block printed at the top of every page.
struct ReportHeader {
    QString title;
    QString subtitle;                   // a second title line at y 0.75, when not empty
    std::vector<ReportText> headings;   // at headingsY
    double headingsY = 1.1;             // 1.25 in the reports with a taller header
    double ruleY = 1.26;                // the line of hyphens under the headings
    int ruleLength = 88;                // hyphens in the rule text (joined to itself, running past the margin)
    double pageNumberX = 7.0;           // "Page No.:" (7.2 in some reports); the number at 7.8
    bool showUser = true;               // "User:" and the user under the page number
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
    int x(double units) const { return int(units * m_xRes); }
    int y(double units) const { return int(units * m_yRes); }
    // A line whose position is past this (in pixels) starts a new page first.
    double bottomLimit() const { return (m_pageHeight - kBottomMargin) * m_yRes; }
    double lineStep() const { return kLineStep * m_yRes; }

private:
    double m_pageWidth, m_pageHeight;
    float m_xRes, m_yRes;  // single precision, as the page was always scaled
};

// Where a line of the report goes: its page (from 1) and the y of its texts in pixels.
struct PlacedLine {
    int page = 1;
    int y = 0;
    int line = 0;  // index into the lines laid out
};

struct PageLayout {
    int pages = 1;
    int firstLineY = 0;  // the rule's y: the position the first line steps down from on every page
    std::vector<PlacedLine> lines;
};

// Places `lines` (body lines, then totals) on pages of `geometry` under `header`.
PageLayout layOutReport(const PageGeometry& geometry, const ReportHeader& header, const std::vector<ReportLine>& lines);

}  // namespace tb
