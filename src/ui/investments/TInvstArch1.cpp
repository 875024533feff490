/*
 * Runs the archive of sold investments, through a chosen year and month, as a long job. start
 * passes the year text and a 1-based month to InvstArch::start inside perform. If a job is then
 * running, the progress widget follows it and its stop button cancels through the rules. showState
 * disables the year, month and OK while the job runs and shows the rules' result text. It runs
 * after start and again whenever the rules call finished.
 */
#include "ui/investments/TInvstArch1.h"

#include "core/shell/LongJob.h"
#include "ui/shell/DialogButtonRow.h"
#include "ui/shell/TJobProgress.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TInvstArch1::kLook{.title = QStringLiteral("Investment Sold Security Archive"),
                                    .caption = QStringLiteral("Archive Investment Sold Securities"),
                                    .helpPage = QStringLiteral("archive_sold_securities.htm"),
                                    .size = {460, 420}};

TInvstArch1::TInvstArch1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("InvstArch1"));
    // The year before the current one is offered first, limited to four characters.
    yearEdit = new QLineEdit(QString::number(QDate::currentDate().year() - 1));
    yearEdit->setObjectName(QStringLiteral("Edit1"));
    yearEdit->setMaxLength(4);
    yearEdit->setToolTip(QStringLiteral("The Year, four digits"));
    monthList = new QListWidget;
    monthList->setObjectName(QStringLiteral("ListBox1"));
    monthList->addItems(InvstArch::monthNames());
    // Row 11 is the twelfth entry, so by default the archive runs through the end of that year.
    monthList->setCurrentRow(11);
    auto* explanation = new QLabel(QStringLiteral(
        "All Sold Investments will be moved from History to Archive History Files through Year/Month selected above."));
    explanation->setWordWrap(true);
    progress = new TJobProgress(QStringLiteral("ArchiveProgress"), QStringLiteral("CancelArchiveBtn"),
                                QStringLiteral("Stop the Archive: nothing is moved"));
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setWordWrap(true);
    auto* buttons = okCancelHelpRow(okButton, cancelButton, helpButton);
    okButton->setDefault(true);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(new QLabel(QStringLiteral("Archive through Year/Month:")));
    column->addWidget(yearEdit);
    column->addWidget(monthList, 1);
    column->addWidget(explanation);
    column->addWidget(progress);
    column->addWidget(statusText);
    column->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &TInvstArch1::start);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
    // The rules report the job's end through this callback, which redraws the enabled state and
    // the result.
    m_rules.finished = [this] { showState(); };
}

// The callback captures this, so it is cleared before the window's members go.
TInvstArch1::~TInvstArch1() { m_rules.finished = nullptr; }

void TInvstArch1::start() {
    const QString year = yearEdit->text();
    // currentRow counts from 0 and the rules take the month counted from 1. For example, row 0
    // gives month 1 and row 11 gives month 12.
    const int month = monthList->currentRow() + 1;
    perform([this, year, month] { return m_rules.start(year, month); });
    // Following happens only when start left a job running. A refused or already finished start
    // shows just its result text.
    if (m_rules.isRunning()) progress->follow(m_rules.job(), [this] { m_rules.cancel(); });
    showState();
}

void TInvstArch1::showState() {
    const bool running = m_rules.isRunning();
    okButton->setEnabled(!running);
    yearEdit->setEnabled(!running);
    monthList->setEnabled(!running);
    statusText->setText(m_rules.resultText());
}

bool TInvstArch1::onClosing() {
    // Closing cancels any running archive, then lets the window close.
    m_rules.cancel();
    return true;
}

}  // namespace tb
