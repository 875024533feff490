/*
 * Scales the virtual page to a device, places lines one after another with PageFlow (layOutReport
 * runs a whole list through one flow), and formats the amounts printed on reports.
 */
#include "core/reports/ReportPage.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"

namespace tb {

// Resolutions are pixels per page unit, divided in double precision and then kept as float; for
// example, 830 pixels across 8.3 units gives 100.
PageGeometry::PageGeometry(int deviceWidth, int deviceHeight, double pageWidth, double pageHeight)
    : m_pageWidth(pageWidth),
      m_pageHeight(pageHeight),
      m_xRes(float(deviceWidth / pageWidth)),
      m_yRes(float(deviceHeight / pageHeight)) {}

PageFlow::PageFlow(const PageGeometry& geometry, const ReportHeader& header)
    : m_top(geometry.y(header.ruleY)),
      m_step(geometry.lineStep()),
      m_limit(geometry.bottomLimit(header.bottomMargin)),
      m_yRes(geometry.yRes()),
      m_y(m_top) {}

PlacedLine PageFlow::place(const ReportLine& line) {
    bool fresh = false;
    // A checked line below the limit goes on a new page under its header.
    if (line.checked && m_y > m_limit) {
        ++m_page;
        m_y = m_top;
        fresh = true;
    }
    // A default advance uses the precomputed step; for example, yRes 100 and ruleY 1.26 give a top
    // of 126, and the first line lands at 141.
    m_y += line.advance == PageGeometry::kLineStep ? m_step : line.advance * m_yRes;
    return {m_page, int(m_y), fresh};
}

PageLayout layOutReport(const PageGeometry& geometry, const ReportHeader& header, const std::vector<ReportLine>& lines) {
    PageFlow flow(geometry, header);
    PageLayout out;
    out.firstLineY = flow.firstLineY();
    out.lines.reserve(lines.size());
    for (const ReportLine& line : lines) out.lines.push_back(flow.place(line));
    out.pages = flow.pages();
    return out;
}

QString reportGeneral(double amount) {
    // The general format: no grouping, the decimals the amount has (to the cent).
    return formatPicture(roundToCents(amount), QStringLiteral("0.##"));
}

QString reportDollars(double amount) { return formatPicture(amount, QStringLiteral("$###,###,##0.00")); }

QString reportCents(qint64 cents) { return reportDollars(double(cents) / 100.0); }

}  // namespace tb
