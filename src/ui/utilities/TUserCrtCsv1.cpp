/*
 * Lays out the CSV export window and passes each user action to the CsvExport member m_rules
 * through perform. onShown resets the period to today's month, loads the rules, refills the three
 * tables' column lists and shows the chosen list. Add, Delete and Clear change the rules' chosen
 * columns, and the list is redrawn after each one. OK collects the period, sort and file name for
 * the rules' ok. If a job is then running, the progress bar follows it, and showState disables the
 * inputs until m_rules.finished calls it again.
 */
#include "ui/utilities/TUserCrtCsv1.h"

#include "core/shell/AppState.h"
#include "core/shell/LongJob.h"
#include "ui/shell/TJobProgress.h"

#include <QButtonGroup>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TUserCrtCsv1::kLook{.title = QStringLiteral("Create CSV File From Income, Expenses, and/or Investment History"),
                                     .helpPage = QStringLiteral("create_a_file_csv_file_from_inco.htm"),
                                     .size = {900, 640}};

namespace {

// The label is created without a parent and is reparented to the window when its layout is
// installed.
QLabel* namedLabel(const QString& name, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// Rows follow CsvExport::monthNames. The code reads row i as month i+1: onShown selects month()-1
// and start sends currentRow()+1.
QListWidget* monthList(const QString& name, const QString& hint) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setToolTip(hint);
    list->addItems(CsvExport::monthNames());
    return list;
}

// Only the length is limited, so any text of up to four characters reaches the rules' ok as the
// year.
QLineEdit* yearEdit(const QString& name) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setMaxLength(4);
    e->setToolTip(QStringLiteral("Enter Year"));
    return e;
}

QListWidget* columnList(const QString& name) {
    auto* list = new QListWidget;
    list->setObjectName(name);
    list->setToolTip(QStringLiteral("Click on the Field and Click the Add button above the new list box on the right .."));
    return list;
}

// Returns the texts of the checked items in row order, or an empty list when none is ticked.
QStringList ticked(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

}  // namespace

TUserCrtCsv1::TUserCrtCsv1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("UserCrtCsv1"));

    fromYearEdit = yearEdit(QStringLiteral("SCFRYEAR"));
    fromMonthList = monthList(QStringLiteral("ListBox1"), QStringLiteral("Selectl Month"));
    toYearEdit = yearEdit(QStringLiteral("SCTOYEAR"));
    toMonthList = monthList(QStringLiteral("ListBox2"), QStringLiteral("Select Final Month"));
    incomeColumnList = columnList(QStringLiteral("ListBox3"));
    expenseColumnList = columnList(QStringLiteral("ListBox4"));
    investColumnList = columnList(QStringLiteral("ListBox5"));
    chosenColumnList = new QListWidget;
    chosenColumnList->setObjectName(QStringLiteral("ListBox6"));
    chosenColumnList->setToolTip(QStringLiteral("Fields to be included in csv file"));

    addButton = new QPushButton(QStringLiteral("Add"));
    addButton->setObjectName(QStringLiteral("AddtoListBtn"));
    addButton->setToolTip(QStringLiteral("Add Field to CSV List"));
    deleteButton = new QPushButton(QStringLiteral("Delete"));
    deleteButton->setObjectName(QStringLiteral("DeleteBtn"));
    deleteButton->setToolTip(QStringLiteral("Delete Field from CSV File List."));
    deleteAllButton = new QPushButton(QStringLiteral("Clear"));
    deleteAllButton->setObjectName(QStringLiteral("DeleteAllBtn"));

    fileNameEdit = new QLineEdit(kCsvDefaultFileName);
    fileNameEdit->setObjectName(QStringLiteral("Edit1"));
    fileNameEdit->setToolTip(QStringLiteral("Double Click to Locate Folder to name and place file"));
    // Double clicks on this field are caught in eventFilter to open the save dialog.
    fileNameEdit->installEventFilter(this);

    auto* sortBox = new QGroupBox(QStringLiteral(" Sort By "));
    sortBox->setObjectName(QStringLiteral("GRPSORT"));
    m_sortGroup = new QButtonGroup(this);
    auto* sortColumn = new QVBoxLayout(sortBox);
    // Each button's id in the group is its CsvSort value as an int, so sort() can turn checkedId
    // straight back into a CsvSort.
    const auto radio = [&](QRadioButton*& button, const QString& name, const QString& text, CsvSort sort) {
        button = new QRadioButton(text);
        button->setObjectName(name);
        m_sortGroup->addButton(button, int(sort));
        sortColumn->addWidget(button);
    };
    radio(sortByNumber, QStringLiteral("RDTRANNO"), QStringLiteral("Transaction No."), CsvSort::Number);
    radio(sortByDate, QStringLiteral("RDTRDATE"), QStringLiteral("Transaction Date"), CsvSort::Date);
    radio(sortByPayerPayee, QStringLiteral("RDPAYEER"), QStringLiteral("Transaction Payer/Payee"), CsvSort::PayerPayee);
    radio(sortByTable, QStringLiteral("RDTABLE"), QStringLiteral("Transaction Table"), CsvSort::Table);
    radio(sortByAccount, QStringLiteral("RDACCNT"), QStringLiteral("Transaction Account"), CsvSort::Account);
    sortByNumber->setChecked(true);

    progress = new TJobProgress(QStringLiteral("CsvProgress"), QStringLiteral("CancelCsvBtn"),
                                QStringLiteral("Stop writing: no file is created"));
    // These calls must come before the layout below. makeStatusText sets statusText, and
    // okCancelHelp fills the three button pointers through its reference arguments.
    makeStatusText();
    auto* buttons = okCancelHelp(okButton, cancelButton, helpButton, QStringLiteral("Create csv file"));
    okButton->setObjectName(QStringLiteral("OKBtn"));
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    okButton->setDefault(true);

    // From and to, side by side.
    auto* period = new QGridLayout;
    period->addWidget(namedLabel(QStringLiteral("Label2"), QStringLiteral("Year/Month")), 0, 0);
    period->addWidget(namedLabel(QStringLiteral("Label3"), QStringLiteral("To:")), 0, 1);
    period->addWidget(namedLabel(QStringLiteral("Label1"), QStringLiteral("Year/Month")), 0, 2);
    period->addWidget(fromYearEdit, 1, 0);
    period->addWidget(toYearEdit, 1, 2);
    period->addWidget(fromMonthList, 2, 0);
    period->addWidget(toMonthList, 2, 2);
    fromMonthList->setMaximumHeight(150);
    toMonthList->setMaximumHeight(150);
    auto* explanation = namedLabel(
        QStringLiteral("Label7"),
        QStringLiteral("You can select fields from Income, expenses, and/or Investment History Tables that will create a text "
                       "comma separated file with the Data between the year and months selected."));
    explanation->setWordWrap(true);
    // The explanation spans rows 0 to 2 of column 3, and that column takes all spare width.
    period->addWidget(explanation, 0, 3, 3, 1);
    period->setColumnStretch(3, 1);

    // The three tables' columns, and the file's list with its buttons above it.
    auto* lists = new QGridLayout;
    lists->addWidget(namedLabel(QStringLiteral("Label4"), QStringLiteral("Income")), 0, 0);
    lists->addWidget(namedLabel(QStringLiteral("Label5"), QStringLiteral("Expenses")), 0, 1);
    lists->addWidget(namedLabel(QStringLiteral("Label6"), QStringLiteral("Investments")), 0, 2);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(deleteButton);
    listButtons->addWidget(deleteAllButton);
    lists->addLayout(listButtons, 0, 3);
    lists->addWidget(incomeColumnList, 1, 0);
    lists->addWidget(expenseColumnList, 1, 1);
    lists->addWidget(investColumnList, 1, 2);
    lists->addWidget(chosenColumnList, 1, 3);

    auto* fileAndSort = new QGridLayout;
    fileAndSort->addWidget(namedLabel(QStringLiteral("Label8"), QStringLiteral("Location Path and Name of File to contain Data")), 0, 0);
    fileAndSort->addWidget(fileNameEdit, 1, 0);
    // The sort box spans three rows. Row 2 is left empty and stretches, so the label and the file
    // field stay at the top beside it.
    fileAndSort->addWidget(sortBox, 0, 1, 3, 1);
    fileAndSort->setColumnStretch(0, 1);
    fileAndSort->setRowStretch(2, 1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(period);
    column->addLayout(lists, 1);
    column->addLayout(fileAndSort);
    column->addWidget(progress);
    column->addWidget(statusText);
    column->addLayout(buttons);

    // Returns the first selected file when the dialog is accepted. When the user cancels, it
    // returns an empty QString and the caller leaves the field alone.
    chooseFile = [this](const QString& startAt) {
        QFileDialog dialog(this, QStringLiteral("Create CSV File"), startAt, QStringLiteral("CSV File (*.csv)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("csv"));
        // The rules ask before an existing file is replaced, once, whoever named it.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first() : QString();
    };

    connect(addButton, &QPushButton::clicked, this, &TUserCrtCsv1::add);
    connect(deleteButton, &QPushButton::clicked, this, &TUserCrtCsv1::removeSelected);
    // The chosen list is redrawn whatever outcome perform reports.
    connect(deleteAllButton, &QPushButton::clicked, this, [this] {
        perform([this] {
            m_rules.clear();
            return Outcome::done();
        });
        showChosen();
    });
    connect(okButton, &QPushButton::clicked, this, &TUserCrtCsv1::start);
    // The window refreshes its enabled state and status text when the rules call back here.
    m_rules.finished = [this] { showState(); };
}

// The callback captures this. It is cleared first, so nothing m_rules does while it is destroyed
// after this body can call showState on a window that is going away.
TUserCrtCsv1::~TUserCrtCsv1() { m_rules.finished = nullptr; }

void TUserCrtCsv1::onShown() {
    // If a job is still running when the window is shown again, the period, lists and status are
    // left as they are.
    if (m_rules.isRunning()) return;
    const QDate today = QDate::currentDate();
    fromYearEdit->setText(QString::number(today.year()));
    toYearEdit->setText(QString::number(today.year()));
    // For a date in March, month() is 3 and row 2 is selected.
    fromMonthList->setCurrentRow(today.month() - 1);
    toMonthList->setCurrentRow(today.month() - 1);
    // The rules are loaded before the lists are filled, because fillColumnLists and showChosen
    // read what m_rules offers and has chosen.
    perform([this] { return m_rules.load(); });
    fillColumnLists();
    showChosen();
    showState();
}

// Refills each table's list from the rules while keeping ticks by name. It saves the ticked texts,
// clears the list, rebuilds it, and re-ticks any name that is still offered. A ticked name that is
// no longer offered loses its tick. The array is indexed by section number in the order income,
// expenses, investments.
void TUserCrtCsv1::fillColumnLists() {
    QListWidget* lists[CsvExport::kSections] = {incomeColumnList, expenseColumnList, investColumnList};
    for (int s = 0; s < CsvExport::kSections; ++s) {
        QListWidget* list = lists[s];
        const QStringList before = ticked(list);
        list->clear();
        const QStringList& columns = m_rules.offered(CsvExport::Section(s));
        for (int c = 0; c < columns.size(); ++c) {
            auto* item = new QListWidgetItem(columns[c], list);
            // The first column is the row number: no field of the file.
            item->setFlags(c == 0 ? Qt::NoItemFlags : Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // The first row is also given a check state, but its empty flags keep the user from
            // ticking it.
            item->setCheckState(before.contains(columns[c]) ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TUserCrtCsv1::showChosen() {
    chosenColumnList->clear();
    chosenColumnList->addItems(m_rules.chosen());
}

// The ticked names are copied into locals before perform, so the lambda holds its own lists and
// not the widgets.
void TUserCrtCsv1::add() {
    const QStringList income = ticked(incomeColumnList), expenses = ticked(expenseColumnList),
                      invest = ticked(investColumnList);
    perform([this, income, expenses, invest] { return m_rules.add(income, expenses, invest); });
    showChosen();
}

// When nothing is selected, row is -1 and is still passed to remove.
void TUserCrtCsv1::removeSelected() {
    const int row = chosenColumnList->currentRow();
    perform([this, row] { return m_rules.remove(row); });
    showChosen();
    // Keeps the selection at the same position, or on the last row if the list got shorter. For
    // example, removing row 4 of 5 leaves 4 rows, and min(4, 3) selects row 3. An empty list gives
    // -1, which clears the selection.
    chosenColumnList->setCurrentRow(std::min(row, chosenColumnList->count() - 1));
}

// checkedId is -1 when no button is checked; max turns that into CsvSort(0).
CsvSort TUserCrtCsv1::sort() const { return CsvSort(std::max(0, m_sortGroup->checkedId())); }

void TUserCrtCsv1::start() {
    const QString fromYear = fromYearEdit->text(), toYear = toYearEdit->text(), file = fileNameEdit->text();
    // A month list with no current row gives -1 + 1 = 0 as the month, and the rules receive it as
    // is.
    const int fromMonth = fromMonthList->currentRow() + 1, toMonth = toMonthList->currentRow() + 1;
    const CsvSort order = sort();
    perform([this, fromYear, fromMonth, toYear, toMonth, order, file] {
        return m_rules.ok(fromYear, fromMonth, toYear, toMonth, order, file);
    });
    // The progress bar follows the job only when ok actually started one. Its stop action cancels
    // the job through perform, like any other action.
    if (m_rules.isRunning()) progress->follow(m_rules.job(), [this] { perform([this] { m_rules.cancel(); return Outcome::done(); }); });
    showState();
}

// Only OK and the period, file and list-editing controls are disabled while running. Cancel, Help,
// the sort buttons and the column lists stay usable.
void TUserCrtCsv1::showState() {
    const bool running = m_rules.isRunning();
    for (QWidget* w : std::initializer_list<QWidget*>{okButton, fromYearEdit, toYearEdit, fromMonthList, toMonthList,
                                                      fileNameEdit, addButton, deleteButton, deleteAllButton})
        w->setEnabled(!running);
    // The status line changes only when the rules have a result text, so an earlier message stays
    // in place otherwise.
    if (!m_rules.resultText().isEmpty()) statusText->setText(m_rules.resultText());
}

bool TUserCrtCsv1::onClosing() {
    // cancel is called whether or not a job is running, and closing always goes ahead.
    m_rules.cancel();
    return true;
}

bool TUserCrtCsv1::eventFilter(QObject* watched, QEvent* event) {
    // The enabled check ignores double clicks while an export runs, because showState disables the
    // field.
    if (watched == fileNameEdit && event->type() == QEvent::MouseButtonDblClick && fileNameEdit->isEnabled()) {
        const QString startAt = m_rules.resolvedPath(fileNameEdit->text());
        // The dialog starts at the rules' resolved form of the typed name, or at ROOTPATH when
        // that comes back empty. If chooseFile is unset, nothing opens.
        const QString chosen = chooseFile ? chooseFile(startAt.isEmpty() ? state().ROOTPATH : startAt) : QString();
        if (!chosen.isEmpty()) fileNameEdit->setText(QDir::toNativeSeparators(chosen));
        // The double click is consumed even when the dialog is cancelled, so the line edit never
        // handles it.
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

}  // namespace tb
