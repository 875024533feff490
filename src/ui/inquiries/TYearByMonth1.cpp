/*
 * Shows one year's income and expenses month by month, with a year list, a grid fed by a rows
 * model, a chart and a one-line status. The YearByMonth rules do the computing. recompute asks
 * them for the chosen year and, only when that succeeds, puts their table into the model, their
 * chart into the chart view and their status text into the label. Showing the window selects the
 * current year when the list holds it and computes at once. OK recomputes for the selected year,
 * and closing calls the rules' close.
 */
#include "ui/inquiries/TYearByMonth1.h"

#include "core/shell/AppState.h"
#include "ui/shell/TChartView.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TRowsModel.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace tb {

const WindowLook TYearByMonth1::kLook{.title = QStringLiteral("Year Income/Expense Inquiry by Month"),
                                      .caption = QStringLiteral("Year Inquiry by Month"),
                                      .helpPage = QStringLiteral("year_inquiry_by_month.htm"),
                                      .size = {820, 520}};

TYearByMonth1::TYearByMonth1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state) {
    setObjectName(QStringLiteral("YearByMonth1"));
    yearList = new QComboBox;
    yearList->setObjectName(QStringLiteral("YearList"));
    yearList->addItems(YearByMonth::yearChoices());
    yearList->setToolTip(QStringLiteral("Select Year to Display and click OK"));
    // The model takes its columns from the rules, so the grid's columns and the rows that
    // recompute sets come from the same source.
    m_months = new TRowsModel(YearByMonth::tableColumns(), this);
    monthGrid = new TDataGrid;
    monthGrid->setObjectName(QStringLiteral("MonthGrid"));
    monthGrid->setRowsModel(m_months);
    registerGrid(monthGrid);
    chart = new TChartView(QStringLiteral("YearChart"));
    makeStatusText();
    // The status stays on a single line inside a sunken panel, below the split.
    statusText->setWordWrap(false);
    statusText->setFrameShape(QFrame::Panel);
    statusText->setFrameShadow(QFrame::Sunken);
    QHBoxLayout* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Account Income and Expenses"), QStringLiteral("Help with Account Income and Expenses"));
    okButton->setDefault(true);
    cancelButton->setToolTip(QStringLiteral("Cancel Account Income and Expenses"));

    auto* top = new QHBoxLayout;
    top->addWidget(yearList);
    top->addStretch();
    top->addLayout(buttons);
    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(monthGrid);
    split->addWidget(chart);
    // With stretch factor 1 on the chart and none on the grid, a wider window gives its extra
    // width to the chart.
    split->setStretchFactor(1, 1);
    // The three columns whole beside the chart.
    split->setSizes({340, kLook.size.width() - 340});
    auto* column = new QVBoxLayout(this);
    column->addLayout(top);
    column->addWidget(split, 1);
    column->addWidget(statusText);

    connect(okButton, &QPushButton::clicked, this, &TYearByMonth1::recompute);
}

void TYearByMonth1::onShown() {
    // findText gives -1 when the current year is not among the choices, and the list then keeps
    // whatever item it already had selected.
    const int at = yearList->findText(QString::number(QDate::currentDate().year()));
    if (at >= 0) yearList->setCurrentIndex(at);
    recompute();
}

bool TYearByMonth1::onClosing() {
    m_rules.close();
    return true;
}

void TYearByMonth1::recompute() {
    // compute runs inside perform. When perform reports failure, the grid, chart and status keep
    // what they showed before.
    if (!perform([&] { return m_rules.compute(yearList->currentText()); })) return;
    m_months->setRows(m_rules.table());
    chart->show(m_rules.chart());
    statusText->setText(m_rules.statusText());
}

}  // namespace tb
