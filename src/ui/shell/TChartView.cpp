/*
 * Draws charts from a ChartDescription. Each show() builds a fresh QChart and swaps it into the
 * view, deleting the old one together with its series and their hover connections. Hovering a
 * line, square or pie slice calls tip(), which shows the text and keeps it in m_tip; the event
 * filter on the view's viewport answers later tool-tip requests with that stored text. The context
 * menu's single action writes the view as a PNG through savePng.
 */
#include "ui/shell/TChartView.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMenu>
#include <QMessageBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QSaveFile>
#include <QScatterSeries>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tb {

namespace {

// Alpha is forced to opaque over the 0xRRGGBB value, so 0x00FF00 becomes fully opaque green.
QColor colourOf(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | rgb)); }

// The tip of the point nearest `at` on the x axis.
QString tipNear(const ChartSeries& series, const QPointF& at, bool days) {
    // A linear scan over the points; with strict `<`, the first of two equally near points wins,
    // and an empty series gives an empty tip.
    const ChartPoint* best = nullptr;
    double distance = 0;
    for (const ChartPoint& p : series.points) {
        // With days, x is turned into milliseconds at the day's noon, the same units the points
        // were plotted in, so distances compare with the hovered position.
        const double x = days ? double(QDateTime(QDate::fromJulianDay(qint64(p.x)), QTime(12, 0)).toMSecsSinceEpoch()) : p.x;
        const double d = std::abs(x - at.x());
        if (!best || d < distance) {
            best = &p;
            distance = d;
        }
    }
    return best ? best->tip : QString();
}

}  // namespace

TChartView::TChartView(const QString& objectName, QWidget* parent) : QWidget(parent) {
    setObjectName(objectName);
    // The view starts with an empty chart, so show() always finds an old chart to replace.
    m_view = new QChartView(new QChart);
    m_view->setObjectName(objectName + QStringLiteral("View"));
    m_view->setRenderHint(QPainter::Antialiasing);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // Tool-tip events arrive at the viewport, not the view, so the filter watches the viewport.
    m_view->viewport()->installEventFilter(this);
    m_note = new QLabel;
    m_note->setObjectName(objectName + QStringLiteral("Note"));
    m_note->setWordWrap(true);
    m_note->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view, 1);
    column->addWidget(m_note);
    connect(m_view, &QWidget::customContextMenuRequested, this, &TChartView::showContextMenu);
}

void TChartView::tip(const QString& text) {
    m_tip = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(QCursor::pos(), text, m_view);
}

bool TChartView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_view->viewport() && event->type() == QEvent::ToolTip) {
        if (m_tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(QCursor::pos(), m_tip, m_view);
        // Returning true consumes the event, so the chart's own handling never shows or clears a
        // tip over the one kept in m_tip.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TChartView::show(const ChartDescription& d) {
    m_shown = d;
    auto* chart = new QChart;
    chart->setTitle(d.title);
    chart->legend()->setVisible(d.legend);
    chart->legend()->setAlignment(Qt::AlignBottom);
    if (d.kind == ChartDescription::Kind::Lines) {
        QAbstractAxis* x = nullptr;
        if (d.xDays) {
            // Days are drawn at their noon, so that a day reads as itself in any time zone.
            auto* days = new QDateTimeAxis;
            days->setFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
            days->setTickCount(6);
            const auto at = [](double jd) { return QDateTime(QDate::fromJulianDay(qint64(jd)), QTime(12, 0)); };
            // One day of room either side of the first and last days, each taken at noon.
            days->setRange(at(d.xMin).addDays(-1), at(d.xMax).addDays(1));
            x = days;
        } else {
            auto* months = new QCategoryAxis;
            months->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            // A little room either side, so that the first and last points show whole.
            months->setRange(d.xMin - 0.3, d.xMax + 0.3);
            // Label i sits at xMin + i: with xMin 5 and three labels, they stand at 5, 6 and 7 on
            // a range of 4.7 to 7.3.
            for (int i = 0; i < d.xLabels.size(); ++i) months->append(d.xLabels[i], d.xMin + i);
            x = months;
        }
        x->setTitleText(d.xTitle);
        // From the smallest value (never above 0) to the largest, in five steps (ten would crowd their labels
        // out of a chart of a window's height); set before the axis is laid out, so that its labels get the
        // room they need.
        double low = 0, high = 0;
        for (const ChartSeries& s : d.series)
            for (const ChartPoint& p : s.points) {
                // low starts at 0, so the axis always shows 0: values from 100 to 500 give 0 to
                // 500, and values from -50 to 0 give -50 to 0.
                low = std::min(low, p.y);
                high = std::max(high, p.y);
            }
        auto* y = new QValueAxis;
        y->setTitleText(d.yTitle);
        y->setLabelFormat(QStringLiteral("%.0f"));
        // When every value is 0, high equals low and the range becomes 0 to 1 so that it is not
        // empty.
        y->setRange(low, high > low ? high : low + 1);
        y->setTickCount(6);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        for (const ChartSeries& s : d.series) {
            auto* line = new QLineSeries;
            line->setName(s.name);
            auto* squares = new QScatterSeries;
            squares->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            squares->setMarkerSize(8);
            for (const ChartPoint& p : s.points) {
                const double px = d.xDays ? double(QDateTime(QDate::fromJulianDay(qint64(p.x)), QTime(12, 0)).toMSecsSinceEpoch()) : p.x;
                line->append(px, p.y);
                squares->append(px, p.y);
            }
            // An rgb of 0 leaves the line and the squares in the chart theme's colours.
            if (s.rgb) {
                line->setColor(colourOf(s.rgb));
                squares->setColor(colourOf(s.rgb));
                squares->setBorderColor(colourOf(s.rgb));
            }
            chart->addSeries(line);
            line->attachAxis(x);
            line->attachAxis(y);
            // Squares on a few hundred points would only thicken the line.
            const bool squared = s.squarePoints && s.points.size() <= 120;
            if (squared) {
                chart->addSeries(squares);
                squares->attachAxis(x);
                squares->attachAxis(y);
                // The squares belong to their line: one entry in the legend.
                for (QLegendMarker* m : chart->legend()->markers(squares)) m->setVisible(false);
            } else {
                // Squares not added to the chart have no owner, so they are deleted here.
                delete squares;
            }
            // The series is copied into the hover lambda because the description it came from need
            // not outlive the chart.
            const ChartSeries copy = s;
            const bool days = d.xDays;
            const auto hover = [this, copy, days](const QPointF& at, bool on) { tip(on ? tipNear(copy, at, days) : QString()); };
            connect(line, &QXYSeries::hovered, this, hover);
            if (squared) connect(squares, &QXYSeries::hovered, this, hover);
        }
    } else if (d.kind == ChartDescription::Kind::Pie) {
        auto* pie = new QPieSeries;
        pie->setName(d.title);
        for (const ChartSlice& s : d.slices) {
            // Slices of zero or negative value are left out, so the pie's sum counts only positive
            // values.
            if (s.value <= 0) continue;
            QPieSlice* slice = pie->append(s.label, s.value);
            slice->setColor(colourOf(s.rgb));
            slice->setBorderColor(Qt::darkGray);
            const QString text = s.tip;
            connect(slice, &QPieSlice::hovered, this, [this, slice, text](bool on) {
                slice->setExploded(on);
                tip(on ? text : QString());
            });
        }
        // Names beside the slices large enough to carry one; the legend and the tool tips name the rest.
        const double whole = pie->sum();
        // The label appears at 2% of the whole: 15 out of 1000 is 1.5% and goes without one;
        // checking whole > 0 avoids dividing by zero when every slice was left out.
        for (QPieSlice* slice : pie->slices()) slice->setLabelVisible(whole > 0 && slice->value() / whole >= 0.02);
        chart->addSeries(pie);
        chart->legend()->setAlignment(Qt::AlignRight);
    }
    // The old series go with the old chart, so a tip they left behind is dropped.
    m_tip.clear();
    QChart* old = m_view->chart();
    m_view->setChart(chart);
    // setChart only releases the previous chart, so it is deleted here once the new one is in
    // place.
    delete old;
    m_note->setText(d.note);
    m_note->setVisible(!d.note.isEmpty());
}

bool TChartView::savePng(const QString& path, QString* why) {
    // Only the chart view is grabbed; the note below it is not part of the picture.
    const QPixmap picture = m_view->grab();
    QSaveFile file(path);
    // Checks run in order and stop at the first failure; commit() is what replaces the file at
    // `path`.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        if (why) *why = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void TChartView::showContextMenu(const QPoint& at) {
    QMenu menu(this);
    QAction* save = menu.addAction(QStringLiteral("Save Chart as PNG..."));
    save->setObjectName(QStringLiteral("SaveChartPng"));
    // Any outcome other than choosing the save action, including dismissing the menu, does
    // nothing.
    if (menu.exec(m_view->mapToGlobal(at)) != save) return;
    // The proposed name is the chart's title, or "Chart" when it has none, with ".png" added.
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save Chart as PNG"),
                                                (m_shown.title.isEmpty() ? QStringLiteral("Chart") : m_shown.title) + QStringLiteral(".png"),
                                                QStringLiteral("PNG pictures (*.png)"));
    if (path.isEmpty()) return;
    // The extension is added only when missing, in any case: "report" becomes "report.png", while
    // "A.PNG" stays as it is.
    if (!path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) path += QStringLiteral(".png");
    QString why;
    if (!savePng(path, &why))
        QMessageBox::warning(this, QStringLiteral("Save Chart as PNG"), QStringLiteral("The picture could not be saved: ") + why);
}

}  // namespace tb
