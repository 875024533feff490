/*
 * Builds the selection window from the report's ReportForm, creating only the fields the form asks
 * for, so a null field pointer means the field is absent and every reader checks it first. onShown
 * refills the account or investment list and sets the years to the current year and the months to
 * the form's or the current month. choice() reads whatever fields exist into a ReportChoice, and
 * preview() closes any open preview, prepares the report with that choice under a wait cursor
 * through perform, and opens a TReportPreview as the window's child. The destructor and onClosing
 * take the preview down before the report.
 */
#include "ui/reports/TMonthReport1.h"

#include "core/shell/AppState.h"
#include "ui/shell/DialogButtonRow.h"
#include "ui/shell/TReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tb {

namespace {

QLineEdit* yearEdit(const QString& name, const QString& hint) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(4);
    edit->setMaximumWidth(70);
    edit->setToolTip(hint);
    return edit;
}

QComboBox* monthList(const QString& name, const QStringList& months, const QString& hint) {
    auto* list = new QComboBox;
    list->setObjectName(name);
    list->addItems(months);
    list->setToolTip(hint);
    return list;
}

// The month a list opens with: the description's, or the current one.
int openingMonth(int described) { return described > 0 ? described : QDate::currentDate().month(); }

}  // namespace

// The base class is built before m_report, so `report` still holds the report when its form's look
// is read here; only afterwards does m_report take it over.
TMonthReport1::TMonthReport1(AppState& state, MainWindowHost& host, std::unique_ptr<MonthReport> report, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, report->form().look, parent), m_report(std::move(report)) {
    const ReportForm& f = m_report->form();
    setObjectName(f.look.title);

    auto* fields = new QGridLayout;
    // Row 0 leaves column 0 empty, so that the captions of both rows line up in column 1 even when
    // the second row has a prefix.
    if (f.monthsChosen) {
        fromYearEdit = yearEdit(kFromYearField, f.fromYearHint);
        fromMonthList = monthList(QStringLiteral("FromMonthList"), f.months, f.fromMonthHint);
        fields->addWidget(new QLabel(f.fromCaption), 0, 1);
        fields->addWidget(fromYearEdit, 0, 2);
        fields->addWidget(fromMonthList, 0, 3);
    }
    // The second row exists only for a range, which is why toYearEdit and toMonthList stay null in
    // a window of one month.
    if (f.monthsChosen && f.range) {
        toYearEdit = yearEdit(kToYearField, f.toYearHint);
        toMonthList = monthList(QStringLiteral("ToMonthList"), f.months, f.toMonthHint);
        if (!f.toPrefix.isEmpty()) fields->addWidget(new QLabel(f.toPrefix), 1, 0);
        fields->addWidget(new QLabel(f.toCaption), 1, 1);
        fields->addWidget(toYearEdit, 1, 2);
        fields->addWidget(toMonthList, 1, 3);
    }
    // Column 4 takes all spare width, keeping the year and month fields packed to the left.
    fields->setColumnStretch(4, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    if (!f.intro.isEmpty()) {
        auto* intro = new QLabel(f.intro);
        intro->setObjectName(QStringLiteral("Label1"));
        column->addWidget(intro);
    }
    column->addLayout(fields);
    if (!f.listCaption.isEmpty()) {
        // Editable so the user can type an entry, with NoInsert so typing never adds one; choice()
        // reads currentText, so typed text reaches the report even when no entry matches it.
        entryList = new QComboBox;
        entryList->setObjectName(kReportListField);
        entryList->setEditable(true);
        entryList->setInsertPolicy(QComboBox::NoInsert);
        entryList->setToolTip(f.listHint);
        column->addWidget(new QLabel(f.listCaption));
        column->addWidget(entryList);
    }
    if (!f.checkCaption.isEmpty()) {
        checkBox = new QCheckBox(f.checkCaption);
        checkBox->setObjectName(f.checkName);
        column->addWidget(checkBox);
    }
    if (!f.sorts.isEmpty()) {
        auto* box = new QGroupBox(QStringLiteral(" Sort by "));
        auto* sorts = new QVBoxLayout(box);
        for (const QString& sort : f.sorts) {
            auto* button = new QRadioButton(sort);
            sorts->addWidget(button);
            sortButtons << button;
        }
        // front() is reached only when the form lists sorts, so the first order is checked and
        // choice() gives sort 0 unless the user picks another.
        sortButtons.front()->setChecked(true);
        column->addWidget(box);
    }
    if (f.detailSummary) {
        auto* box = new QGroupBox(QStringLiteral(" Select Detail or Summary "));
        auto* forms = new QHBoxLayout(box);
        summaryButton = new QRadioButton(QStringLiteral("Summary"));
        detailButton = new QRadioButton(QStringLiteral("Detail"));
        detailButton->setChecked(true);
        forms->addWidget(summaryButton);
        forms->addWidget(detailButton);
        column->addWidget(box);
    }
    column->addStretch();
    // okCancelHelpRow fills the three button pointers through its references, so they can be
    // configured only after this call.
    column->addLayout(okCancelHelpRow(okButton, cancelButton, helpButton));
    okButton->setDefault(true);
    okButton->setToolTip(f.okHint);
    cancelButton->setToolTip(f.cancelHint);
    helpButton->setToolTip(f.helpHint);

    // The preview returned is not kept here; openPreview() gives it later through m_preview.
    connect(okButton, &QPushButton::clicked, this, [this] { preview(); });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

TMonthReport1::~TMonthReport1() {
    // The preview paints from the report's rules: it goes first.
    delete m_preview.data();
}

TReportPreview* TMonthReport1::openPreview() const { return m_preview; }

void TMonthReport1::onShown() {
    const ReportForm& f = m_report->form();
    if (entryList) {
        // Read again at every showing: accounts and investments come and go while the window is closed.
        const QString kept = entryList->currentText();
        entryList->clear();
        perform([this] {
            entryList->addItems(m_report->entries());
            return Outcome::done();
        });
        // The earlier choice survives the refill when still listed: "Savings" now at index 3 gives
        // 3; when it is gone, index 0, the first entry, is chosen.
        const int at = entryList->findText(kept);
        entryList->setCurrentIndex(at >= 0 ? at : 0);
    }
    // A report without months has nothing to type, so OK gets the focus and Enter runs the report.
    if (!fromYearEdit) {
        okButton->setFocus();
        return;
    }
    const QString year = QString::number(QDate::currentDate().year());
    fromYearEdit->setText(year);
    // Months are numbered from 1 and list indexes from 0: a firstMonth of 0 in July gives
    // openingMonth 7 and index 6; a firstMonth of 3 gives index 2.
    fromMonthList->setCurrentIndex(openingMonth(f.firstMonth) - 1);
    if (toYearEdit) {
        toYearEdit->setText(year);
        toMonthList->setCurrentIndex(openingMonth(f.lastMonth) - 1);
    }
    fromYearEdit->setFocus();
}

ReportChoice TMonthReport1::choice() const {
    ReportChoice c;
    if (fromYearEdit) {
        c.fromYear = fromYearEdit->text();
        // Adding 1 turns the list index back into the month number onShown started from.
        c.fromMonth = fromMonthList->currentIndex() + 1;
    }
    if (entryList) c.entry = entryList->currentText();
    // False when the form offers no check box.
    c.checked = checkBox && checkBox->isChecked();
    if (toYearEdit) {
        c.toYear = toYearEdit->text();
        c.toMonth = toMonthList->currentIndex() + 1;
    }
    // The last checked button gives the index; when none is checked, c.sort keeps ReportChoice's
    // own value.
    for (int i = 0; i < sortButtons.size(); ++i)
        if (sortButtons[i]->isChecked()) c.sort = i;
    // Detail is chosen unless a Summary button exists and is checked, so reports without the
    // choice always get the detail form.
    c.detail = !summaryButton || !summaryButton->isChecked();
    return c;
}

TReportPreview* TMonthReport1::preview() {
    // A preview of the last choice paints from the rules about to take the new one.
    if (m_preview) m_preview->close();
    const ReportChoice chosen = choice();
    // Busy while the report is counted; the cursor is back before any message about it.
    const bool ready = perform([&] {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Restore's destructor puts the cursor back however the lambda leaves, by return or by
        // exception.
        const struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        return m_report->prepare(chosen);
    });
    if (!ready) return nullptr;
    const ReportStamp stamp{QDate::currentDate(), QTime::currentTime(), state().USER_ID};
    // The preview is this window's child; m_preview is a QPointer, so it reads null once the
    // preview is destroyed.
    m_preview = TReportPreview::start(m_report->job(stamp, int(state().MULTPLYFONT)), this);
    return m_preview;
}

bool TMonthReport1::onClosing() {
    if (m_preview) m_preview->close();
    // Closing is never refused; the report is closed after its preview.
    m_report->close();
    return true;
}

}  // namespace tb
