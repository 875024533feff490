// What a chart shows, as data: the inquiries describe their charts here and one chart widget draws them,
// so every chart of the program has the same tool tips, legend and "save as picture".
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace tb {

struct ChartPoint {
    double x = 0;
    double y = 0;
    QString tip;  // what the tool tip says of the point ("March: 1,000.00")
};

struct ChartSeries {
    QString name;
    std::vector<ChartPoint> points;
    quint32 rgb = 0;          // 0xRRGGBB; 0 leaves the colour to the chart's theme
    bool squarePoints = false;  // each point drawn as a small square
};

struct ChartSlice {
    QString label;
    double value = 0;  // the slice's size; only slices greater than zero are drawn
    quint32 rgb = 0;   // 0xRRGGBB
    QString tip;
};

struct ChartDescription {
    enum class Kind { None, Lines, Pie };
    Kind kind = Kind::None;
    QString title;
    bool legend = true;
    QString legendTitle;
    // Lines: the series, and the axes' titles and the x axis's range with a label per whole value.
    std::vector<ChartSeries> series;
    QString xTitle, yTitle;
    double xMin = 0, xMax = 0;
    QStringList xLabels;  // for x = xMin, xMin + 1, …; empty for plain numbers
    bool xDays = false;   // x is a day (its Julian day number), shown as a date
    // Pie: the slices in order.
    std::vector<ChartSlice> slices;
    // Said beneath the chart (what it leaves out, or that there is nothing to draw).
    QString note;
};

}  // namespace tb
