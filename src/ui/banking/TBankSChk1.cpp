/*
 * Builds the check setup window over a BankSChk held as m_rules. It has a TCheckPicture of the
 * check items and fields for the check's size, the conversion factors, and the chosen item's
 * place, width and print flag. It also has the per-page radios and the paper and check type lists.
 * Every edit, drag or choice goes to m_rules first; showLayout then rewrites the widgets and the
 * picture from m_rules.layout(), so the screen shows what the rules kept. m_loading, set while
 * code fills widgets, makes the toggle and list handlers ignore those changes. Save stores the
 * layout with the typed factors; Print opens a sample in the preview.
 */
#include "ui/banking/TBankSChk1.h"

#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "ui/banking/TCheckPicture.h"
#include "ui/shell/TReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace tb {

const WindowLook TBankSChk1::kLook{.title = QStringLiteral("Set Up Bank Account Checks"),
                                   .helpPage = QStringLiteral("check_print_set_up.htm"),
                                   .size = {820, 640}};

namespace {

// Narrow field for a number: at most 80 pixels wide, with its object name and tooltip.
QLineEdit* numberEdit(const QString& name, const QString& hint) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setToolTip(hint);
    edit->setMaximumWidth(80);
    return edit;
}

}  // namespace

TBankSChk1::TBankSChk1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state) {
    setObjectName(QStringLiteral("BankSChk1"));
    printButton = new QPushButton(QStringLiteral("Print"));
    printButton->setObjectName(QStringLiteral("PrintBtn"));
    printButton->setToolTip(QStringLiteral("Print a Check Sample to Test."));
    saveButton = new QPushButton(QStringLiteral("Save"));
    saveButton->setObjectName(QStringLiteral("SaveBtn"));
    saveButton->setToolTip(QStringLiteral("Save a Check Format to Print."));
    helpButton = new QPushButton(QStringLiteral("Help"));
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    helpButton->setToolTip(QStringLiteral("Help with Check Format to Print Setup."));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {printButton, saveButton, helpButton}) buttons->addWidget(b);
    buttons->addStretch();

    picture = new TCheckPicture;
    auto* instructions = new QLabel(QStringLiteral(
        "Click on Check Item and Drag to Position on Check. Change size using width entry field.  Match above check with "
        "check to print."));
    instructions->setObjectName(QStringLiteral("Label6"));
    instructions->setWordWrap(true);

    checkWidthEdit = numberEdit(QStringLiteral("CHECKX"), QStringLiteral("Check Horizontal in Pixels"));
    checkHeightEdit = numberEdit(QStringLiteral("CHECKY"), QStringLiteral("Check Vertical in Pixels"));
    factorXEdit = numberEdit(QStringLiteral("FACTORX"), QStringLiteral("Width conversion Factor from pixels to Inches"));
    factorYEdit = numberEdit(QStringLiteral("FACTORY"), QStringLiteral("Height conversion Factor from pixels to Inches"));
    itemCaption = new QLabel(QStringLiteral("Signature"));
    itemCaption->setObjectName(QStringLiteral("Label4"));
    itemXEdit = numberEdit(QStringLiteral("FIELDX"), QStringLiteral("x cordinate for Check Item"));
    itemYEdit = numberEdit(QStringLiteral("FIELDY"), QStringLiteral("y cordinate for Check Item"));
    itemWidthEdit = numberEdit(QStringLiteral("FIELDSIZE"), QStringLiteral("Check Item Width"));
    printItemBox = new QCheckBox(QStringLiteral("Print Field on Check"));
    printItemBox->setObjectName(QStringLiteral("CHECKPRINT"));
    printItemBox->setToolTip(QStringLiteral("Print Label or Field on Check"));
    auto* perPage = new QGroupBox(QStringLiteral(" Checks per Page "));
    perPage->setObjectName(QStringLiteral("GRPCHKPERPAGE"));
    auto* perPageRow = new QHBoxLayout(perPage);
    // Each radio's index in perPageButtons is its per-page code: clicking Two passes 1 to
    // setPerPageCode, and showLayout checks perPageButtons[perPageCode], which therefore has to be
    // 0 to 2.
    for (const auto& [name, text] : {std::pair{"RDONE", "One"}, std::pair{"RDTWO", "Two"}, std::pair{"RDTHREE", "Three"}}) {
        auto* b = new QRadioButton(QString::fromLatin1(text));
        b->setObjectName(QString::fromLatin1(name));
        perPageRow->addWidget(b);
        perPageButtons << b;
    }
    paperTypeList = new QComboBox;
    paperTypeList->setObjectName(QStringLiteral("CMBPAPERTYPE"));
    paperTypeList->setToolTip(QStringLiteral("Select Paper Type"));
    paperTypeList->addItems({kPageOriented, kContinuous});
    checkTypeList = new QComboBox;
    checkTypeList->setObjectName(QStringLiteral("CMBCHKTYPE"));
    checkTypeList->setToolTip(QStringLiteral("Check Form Type"));
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("Label5"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Check Size (eg. 100/Inch):")), 0, 0);
    fields->addWidget(checkWidthEdit, 0, 1);
    fields->addWidget(checkHeightEdit, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("X and Y Conversion Factor:")), 1, 0);
    fields->addWidget(factorXEdit, 1, 1);
    fields->addWidget(factorYEdit, 1, 2);
    fields->addWidget(itemCaption, 2, 0);
    auto* place = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(itemXEdit), static_cast<QWidget*>(itemYEdit), static_cast<QWidget*>(itemWidthEdit),
                       static_cast<QWidget*>(printItemBox)})
        place->addWidget(w);
    place->addStretch();
    fields->addLayout(place, 3, 0, 1, 4);
    // The Checks per Page group fills rows 0 and 1 of column 3; column 4 stretches to take the
    // spare width.
    fields->addWidget(perPage, 0, 3, 2, 1);
    fields->addWidget(new QLabel(QStringLiteral("Paper Type:")), 4, 0);
    fields->addWidget(paperTypeList, 4, 1, 1, 2);
    fields->addWidget(checkTypeList, 4, 3);
    fields->setColumnStretch(4, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(picture, 0, Qt::AlignLeft);
    column->addWidget(instructions);
    column->addLayout(fields);
    column->addStretch();
    column->addWidget(statusText);

    picture->chosen = [this](CheckItem item) {
        m_rules.select(item);
        showLayout();
    };
    // The layout is redrawn whatever moveTo returns, so a refused drop shows the item where the
    // rules left it.
    picture->dropped = [this](CheckItem item, int x, int y) {
        perform([&] { return m_rules.moveTo(item, x, y); });
        showLayout();
    };
    // Ties a field to a rule. textEdited comes only from typing, never from setText, so
    // showLayout's writes do not loop back here; an accepted value clears the status line, and
    // showLayout(edit) leaves the typed text as it is.
    const auto typed = [this](QLineEdit* edit, const std::function<Outcome(const QString&)>& rule) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit, rule](const QString& text) {
            if (perform([&] { return rule(text); })) statusText->clear();
            showLayout(edit);
        });
    };
    typed(itemXEdit, [this](const QString& t) { return m_rules.setCoordinate(BankSChk::Coordinate::X, t); });
    typed(itemYEdit, [this](const QString& t) { return m_rules.setCoordinate(BankSChk::Coordinate::Y, t); });
    typed(itemWidthEdit, [this](const QString& t) { return m_rules.setCoordinate(BankSChk::Coordinate::Width, t); });
    typed(checkWidthEdit, [this](const QString& t) { return m_rules.setCheckWidth(t); });
    typed(checkHeightEdit, [this](const QString& t) { return m_rules.setCheckHeight(t); });
    connect(printItemBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        m_rules.setPrint(on);
        showLayout();
    });
    // toggled fires for the button being unchecked as well as the one being checked; only the
    // checked one passes, so each change is applied once.
    for (int i = 0; i < perPageButtons.size(); ++i)
        connect(perPageButtons[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (m_loading || !on) return;
            m_rules.setPerPageCode(i);
            paperChanged();
        });
    // showLayout's setCurrentText runs under m_loading, so only a user's choice reaches
    // setPaperType.
    connect(paperTypeList, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        if (m_loading) return;
        m_rules.setPaperType(type);
        paperChanged();
    });
    // openFor refills this list with clear and addItems under m_loading, so the currentTextChanged
    // signals those raise are ignored here.
    connect(checkTypeList, &QComboBox::currentTextChanged, this, [this](const QString& type) {
        if (m_loading) return;
        m_rules.setCheckType(type);
        paperChanged();
    });
    // The factors are read from their fields only here and in openSample; typing in them changes
    // nothing until then.
    connect(saveButton, &QPushButton::clicked, this,
            [this] { perform([this] { return m_rules.save(factorXEdit->text(), factorYEdit->text()); }); });
    connect(printButton, &QPushButton::clicked, this, &TBankSChk1::openSample);
}

void TBankSChk1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    if (subject.kind != kBankAccountSubject) return;
    // The widgets below are filled whatever perform returns, from whatever layout m_rules then
    // holds.
    perform([&] {
        return m_rules.openFor(subject.value(QStringLiteral("bank")).toString(), subject.key,
                               subject.value(QStringLiteral("book")).toString());
    });
    // Held to the end of openFor; showLayout's own rollback restores it to true, not false, so the
    // guard lasts through the list filling and the final showLayout.
    const QScopedValueRollback<bool> loading(m_loading, true);
    const CheckLayout& layout = m_rules.layout();
    checkTypeList->clear();
    checkTypeList->addItems(m_rules.checkTypes());
    // 'g' with 10 significant digits drops trailing zeros, so a factor of 0.5 shows as "0.5".
    factorXEdit->setText(QString::number(layout.factorX, 'g', 10));
    factorYEdit->setText(QString::number(layout.factorY, 'g', 10));
    statusText->clear();
    showLayout();
}

// typing is the field being typed in, or null when every field is to be rewritten.
void TBankSChk1::showLayout(QLineEdit* typing) {
    const QScopedValueRollback<bool> loading(m_loading, true);
    const CheckLayout& layout = m_rules.layout();
    const CheckItemPlace& place = layout.place(m_rules.selected());
    // The field being typed in keeps what is typed.
    const auto set = [typing](QLineEdit* edit, const QString& text) {
        if (edit != typing) edit->setText(text);
    };
    set(checkWidthEdit, QString::number(layout.width));
    set(checkHeightEdit, QString::number(layout.height));
    // A size typed beyond the largest shows the largest.
    if (typing == checkWidthEdit && checkWidthEdit->text().toInt() > CheckLayout::kMaxWidth)
        checkWidthEdit->setText(QString::number(layout.width));
    if (typing == checkHeightEdit && checkHeightEdit->text().toInt() > CheckLayout::kMaxHeight)
        checkHeightEdit->setText(QString::number(layout.height));
    itemCaption->setText(specOf(m_rules.selected()).caption);
    set(itemXEdit, QString::number(place.x));
    set(itemYEdit, QString::number(place.y));
    set(itemWidthEdit, QString::number(place.width));
    // Would reach the toggled handler but for the m_loading held above.
    printItemBox->setChecked(place.print);
    perPageButtons[layout.perPageCode]->setChecked(true);
    paperTypeList->setCurrentText(layout.paperType);
    checkTypeList->setCurrentText(layout.checkType);
    // The check type list and the per-page radios are enabled together from formChoicesEnabled().
    checkTypeList->setEnabled(m_rules.formChoicesEnabled());
    for (QRadioButton* b : perPageButtons) b->setEnabled(m_rules.formChoicesEnabled());
    // The picture is redrawn last, from the same layout, with the selected item marked.
    picture->display(layout, m_rules.selected());
}

void TBankSChk1::paperChanged() {
    // A standard form on page-oriented paper takes its share of the page's height.
    if (m_rules.formChoicesEnabled() && m_rules.layout().checkType == QStringLiteral("Standard")) {
        // The standard height comes as text, is parsed as a double and cut to an int, e.g. "366.7"
        // becomes 366, then goes through setCheckHeight as if typed.
        const QString height = m_rules.standardHeightText();
        perform([&] { return m_rules.setCheckHeight(QString::number(int(height.toDouble()))); });
    }
    // Redrawn whether or not a height was set.
    showLayout();
}

// sample fills job through its last argument; the preview starts only when perform succeeds, and
// unlike the print window's it is not remembered.
void TBankSChk1::openSample() {
    PrintJob job;
    if (!perform([&] { return m_rules.sample(factorXEdit->text(), factorYEdit->text(), int(state().MULTPLYFONT), job); }))
        return;
    TReportPreview::start(std::move(job), this);
}

// Closes m_rules and always allows the window to close.
bool TBankSChk1::onClosing() {
    m_rules.close();
    return true;
}

}  // namespace tb
