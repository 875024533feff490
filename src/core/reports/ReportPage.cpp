#include "core/reports/ReportPage.h"

namespace tb {

PageGeometry::PageGeometry(int deviceWidth, int deviceHeight, double pageWidth, double pageHeight)
    : m_pageWidth(pageWidth),
      m_pageHeight(pageHeight),
      m_xRes(float(deviceWidth / pageWidth)),
      m_yRes(float(deviceHeight / pageHeight)) {}

PageLayout layOutReport(const PageGeometry& geometry, const ReportHeader& header, const std::vector<ReportLine>& lines) {
    PageLayout out;
    out.firstLineY = geometry.y(header.ruleY);
    double printY = out.firstLineY;
    int page = 1;
    for (int i = 0; i < int(lines.size()); ++i) {
        // A body line below the limit goes on a new page under its header; totals follow without the check.
        if (!lines[size_t(i)].total && printY > geometry.bottomLimit()) {
            ++page;
            printY = out.firstLineY;
        }
        printY += geometry.lineStep();
        out.lines.push_back({page, int(printY), i});
    }
    out.pages = page;
    return out;
}

}  // namespace tb
