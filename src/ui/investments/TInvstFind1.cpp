/*
 * Find window for an investment list, made of four line edits, a Sort group with one radio button
 * per edit, and OK. The checked button picks the FindBy. find passes it, the typed text and that
 * field's object name to InvstFind::find, which uses the Search callback supplied by the opening
 * window. Typing in the number or company field, or pressing the mouse in the date or name field,
 * checks the matching button. Clicking a button moves focus to its field, so the field used and
 * the button checked stay paired.
 */
#include "ui/investments/TInvstFind1.h"

#include "ui/shell/DialogButtonRow.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tb {

namespace {
// The three looks differ only in title. All share the help page and the 440 by 300 size.
WindowLook findLook(const char* title) {
    return {.title = QString::fromLatin1(title), .helpPage = QStringLiteral("find_investments.htm"), .size = {440, 300}};
}
}  // namespace

const WindowLook TInvstFind1::kTransactionsLook = findLook("Find Investments");
const WindowLook TInvstFind1::kHistoryLook = findLook("Find Investments in History");
const WindowLook TInvstFind1::kArchiveLook = findLook("Find Investments in Archived History");

TInvstFind1::TInvstFind1(AppState& state, MainWindowHost& host, const WindowLook& look, InvstFind::Search search,
                         QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, look, parent), m_rules(std::move(search)) {
    // A small window of the list window that opened it, kept above it.
    setWindowFlag(Qt::Window, true);
    setWindowFlag(Qt::Tool, true);
    // The three arrays use the same index i as fields and sortButtons, and checked() turns that
    // index into FindBy(i).
    const char* captions[] = {"Transaction No.", "Company", "Transaction Date (YYYY/MM)", "Investment Name"};
    const char* buttons[] = {"Transaction No.", "Transaction Company", "Transaction Date", "Account No./Investment"};
    const char* buttonNames[] = {"RDTRANNO", "RDPAYER", "RDDATE", "RDBKACCNTCHK"};
    auto* form = new QGridLayout;
    auto* sortGroup = new QGroupBox(QStringLiteral(" Sort "));
    auto* sortColumn = new QVBoxLayout(sortGroup);
    for (int i = 0; i < 4; ++i) {
        fields[size_t(i)] = new QLineEdit;
        fields[size_t(i)]->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
        // Each field's events pass through this window's eventFilter before the field gets them.
        fields[size_t(i)]->installEventFilter(this);
        form->addWidget(new QLabel(QString::fromLatin1(captions[i])), i, 0);
        form->addWidget(fields[size_t(i)], i, 1);
        sortButtons[size_t(i)] = new QRadioButton(QString::fromLatin1(buttons[i]));
        sortButtons[size_t(i)]->setObjectName(QString::fromLatin1(buttonNames[i]));
        sortColumn->addWidget(sortButtons[size_t(i)]);
        // A search chosen puts the cursor where its text is typed.
        connect(sortButtons[size_t(i)], &QRadioButton::clicked, this, [this, i] { fields[size_t(i)]->setFocus(); });
    }
    // The first button starts checked, so a search has a choice before the user picks one.
    sortButtons[0]->setChecked(true);
    // The fields take the width the labels leave, wide enough for a name.
    form->setColumnStretch(1, 1);
    // Each field is at least fourteen 'M' widths of its own font wide.
    for (QLineEdit* e : fields) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    fields[size_t(FindBy::Date)]->setPlaceholderText(QStringLiteral("YYYY/MM"));
    // Typing a number or a company chooses its search.
    connect(fields[size_t(FindBy::Number)], &QLineEdit::textEdited, this, [this] { check(FindBy::Number); });
    connect(fields[size_t(FindBy::Company)], &QLineEdit::textEdited, this, [this] { check(FindBy::Company); });
    // The number is shown as it is stored once it is left.
    connect(fields[size_t(FindBy::Number)], &QLineEdit::editingFinished, this, [this] {
        QLineEdit* e = fields[size_t(FindBy::Number)];
        // storedNumber gives nothing for text it cannot turn into a stored number, and the text is
        // then left as typed.
        if (const std::optional<QString> n = InvstFind::storedNumber(e->text())) e->setText(*n);
    });
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setWordWrap(true);
    auto* body = new QHBoxLayout;
    body->addLayout(form, 3);
    body->addWidget(sortGroup, 2);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(body);
    column->addWidget(statusText);
    column->addLayout(okCancelHelpRow(okButton, cancelButton, helpButton));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TInvstFind1::find);
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

FindBy TInvstFind1::checked() const {
    for (int i = 0; i < 4; ++i)
        if (sortButtons[size_t(i)]->isChecked()) return FindBy(i);
    // If no button is checked, the number search is used.
    return FindBy::Number;
}

void TInvstFind1::check(FindBy by) { sortButtons[size_t(by)]->setChecked(true); }

bool TInvstFind1::eventFilter(QObject* watched, QEvent* event) {
    // A click in the date or the name field chooses its search.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn) {
        // Only a mouse press checks the button. Focus arriving by keyboard leaves the current
        // choice as it was.
        if (watched == fields[size_t(FindBy::Date)] && event->type() == QEvent::MouseButtonPress) check(FindBy::Date);
        if (watched == fields[size_t(FindBy::Name)] && event->type() == QEvent::MouseButtonPress) check(FindBy::Name);
    }
    // The base filter's result is returned, so these events still reach the fields.
    return TSecondaryWindow::eventFilter(watched, event);
}

void TInvstFind1::find() {
    const FindBy by = checked();
    QLineEdit* field = fields[size_t(by)];
    // The text is read once and captured by value. The lambda also passes the field's object name
    // to the rules.
    const QString typed = field->text();
    perform([this, by, typed, field] { return m_rules.find(by, typed, field->objectName()); });
}

}  // namespace tb
