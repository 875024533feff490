// The one chart widget: draws a ChartDescription (lines or a pie) with Qt Charts, tells the value under the
// pointer in a tool tip, shows a legend where the description asks for one, and saves the chart as a PNG
// picture from its context menu. Every inquiry's chart is drawn here, so they all behave alike.
#pragma once

#include "core/shell/ChartDescription.h"

#include <QWidget>

class QChart;
class QChartView;
class QLabel;

namespace tb {

class TChartView final : public QWidget {
    Q_OBJECT
public:
    explicit TChartView(const QString& objectName, QWidget* parent = nullptr);

    // Draws `chart` in place of what was drawn.
    void show(const ChartDescription& chart);
    const ChartDescription& shown() const { return m_shown; }
    // The chart as drawn now, written as a PNG file through a temporary file renamed into place. False with
    // the reason when it could not be written (an older file at `path` is then left as it was).
    bool savePng(const QString& path, QString* why = nullptr);
    QChartView* view() const { return m_view; }
    QLabel* noteLabel() const { return m_note; }

protected:
    // The chart's own scene would hide the tip of the point under the pointer; the view answers instead.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showContextMenu(const QPoint& at);
    void tip(const QString& text);

    QChartView* m_view = nullptr;
    QLabel* m_note = nullptr;
    ChartDescription m_shown;
    QString m_tip;  // what is under the pointer now
};

}  // namespace tb
