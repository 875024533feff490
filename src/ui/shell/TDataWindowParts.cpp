// The parts a data window is built from: the navigator, the tool-row buttons, the described form and its
// widgets by column, the stamps, and the window's column with the grid at the bottom. What the parts do
// once built (the actions, showing a row) is in TDataWindow.cpp.
#include "ui/shell/TDataWindow.h"

#include "core/shell/Format.h"
#include "storage/TableCursor.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tb {

// Builds the navigator bar from the listed buttons and keeps each one's action in m_navActions
// under int(b). Insert, Delete, Edit, Post, Cancel and Refresh call the window's methods of those
// names, and any other button goes to navigate(b).
void TDataWindow::makeNavigator(std::initializer_list<Nav> buttons) {
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("BindNavigator1"));
    for (Nav b : buttons) {
        m_navActions.insert(int(b), addNavButton(bar, b, this, [this, b] {
                                switch (b) {
                                case Nav::Insert: insert(); break;
                                case Nav::Delete: deleteCurrent(); break;
                                case Nav::Edit: startEditing(); break;
                                case Nav::Post: post(); break;
                                case Nav::Cancel: cancel(); break;
                                case Nav::Refresh: refresh(); break;
                                default: navigate(b); break;
                                }
                            }));
    }
    // A window made small keeps every button in view rather than folding some behind an arrow.
    bar->setMinimumWidth(bar->sizeHint().width());
    // The bar becomes navigator only here, so makeNavigator must run before centredToolRow, which
    // adds navigator to its row.
    navigator = bar;
}

// Builds a bar for a second grid that moves that grid's own cursor, not the window's. The model
// and cursor are looked up at each click, so a cursor set on the grid later is used. With no
// model, or a closed cursor, a click does nothing. The caller places the returned bar.
QToolBar* TDataWindow::makeSideNavigator(TDataGrid* side, const QString& objectName) {
    auto* bar = new QToolBar;
    bar->setObjectName(objectName);
    for (Nav b : {Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Refresh}) {
        addNavButton(bar, b, this, [this, side, b] {
            TGridModel* model = side->gridModel();
            TableCursor* rows = model ? model->tableCursor() : nullptr;
            if (!rows || !rows->isOpen()) return;
            act([rows, b] {
                switch (b) {
                case Nav::First: rows->first(); break;
                case Nav::Prior: rows->prior(); break;
                case Nav::Next: rows->next(); break;
                case Nav::Last: rows->last(); break;
                // Refresh is the only button in this list that reaches the default.
                default: rows->refresh(); break;
                }
                return Outcome::done();
            });
            // Rows read by the move (or the refresh) reach the grid; otherwise only its current row moves.
            if (b == Nav::Refresh || model->rowCount() != rows->count())
                model->reload();
            else
                model->cursorMoved();
        });
    }
    bar->setMinimumWidth(bar->sizeHint().width());
    return bar;
}

// With no onClick the button runs deleteCurrent, the same method the navigator's Delete button
// calls. It is kept in deleteButton, which centredToolRow needs, so this must run before that.
void TDataWindow::makeDeleteButton(const QString& hint, std::function<void()> onClick) {
    QToolButton* b = toolButton(QStringLiteral("edit-delete"), QStyle::SP_TrashIcon, QStringLiteral("Delete"), hint,
                                QStringLiteral("DeleteBtn"));
    if (onClick)
        connect(b, &QToolButton::clicked, this, std::move(onClick));
    else
        connect(b, &QToolButton::clicked, this, &TDataWindow::deleteCurrent);
    deleteButton = b;
}

// Uses the theme icon by name, or the style's standard pixmap numbered by fallback when the theme
// has none. The icon is sized by the toolbar icon metric so it matches the navigator buttons. The
// button is flat until hovered and shows its text beside the icon.
QToolButton* TDataWindow::toolButton(const QString& themeIcon, int fallback, const QString& text, const QString& hint,
                                     const QString& objectName) {
    auto* b = new QToolButton;
    b->setObjectName(objectName);
    b->setIcon(QIcon::fromTheme(themeIcon, style()->standardIcon(QStyle::StandardPixmap(fallback))));
    const int size = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this);
    b->setIconSize(QSize(size, size));
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    return b;
}

// Resets m_form and lays the fields out in two columns. Each field takes two grid rows: its
// caption above and its widget below. Example: A narrow, B wide, C narrow gives A's label at row 0
// col 0 and its widget at row 1, then B moves down to rows 2 and 3 across both columns, then C
// sits at rows 4 and 5, col 0. The returned reference is the member m_form.
const FormWidgets& TDataWindow::buildForm(const FieldTable& fields) {
    FormWidgets& built = m_form;
    built = FormWidgets{};
    auto* form = new QGridLayout;
    built.layout = form;
    form->setHorizontalSpacing(6);
    // Equal stretch, so the two columns share the width half and half.
    form->setColumnStretch(0, 1);
    form->setColumnStretch(1, 1);
    int row = 0, col = 0;
    for (const FieldSpec& f : fields) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case FieldSpec::Kind::Text:
        case FieldSpec::Kind::Money:
        case FieldSpec::Kind::Price:
        case FieldSpec::Kind::Quantity: {
            auto* e = new QLineEdit;
            e->setReadOnly(f.readOnly);
            // Money, Price and Quantity are right-aligned.
            if (f.kind != FieldSpec::Kind::Text) {
                e->setAlignment(Qt::AlignRight);
                // The largest amount a field takes shows whole.
                e->setMinimumWidth(e->fontMetrics().horizontalAdvance(moneyText(999999999.99)) +
                                   e->textMargins().left() + e->textMargins().right() + 12);
            }
            // A read-only line edit is added with an empty reader instead of being bound. The
            // other kinds are bound even when read-only.
            if (!f.readOnly) bindField(e, f.column);
            else addField(f.column, e, {});
            w = e;
            break;
        }
        case FieldSpec::Kind::Date: {
            // Starts at today and shows the system locale's short date format.
            auto* d = new QDateEdit(QDate::currentDate());
            d->setCalendarPopup(true);
            d->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
            d->setReadOnly(f.readOnly);
            bindField(d, f.column);
            w = d;
            break;
        }
        case FieldSpec::Kind::Check: {
            auto* b = new QCheckBox(f.caption);
            // QCheckBox has no read-only setting, so a read-only check is disabled instead (the
            // same holds for the combo below).
            b->setEnabled(!f.readOnly);
            bindField(b, f.column);
            w = b;
            break;
        }
        case FieldSpec::Kind::Memo: {
            auto* m = new QPlainTextEdit;
            m->setReadOnly(f.readOnly);
            bindField(m, f.column);
            w = m;
            break;
        }
        // Index -1 leaves the box blank until a row fills it. The value is read as the current
        // text. fieldEdited runs only on activated, which Qt emits for a user's choice and not
        // when the code sets the index.
        case FieldSpec::Kind::Choice: {
            auto* c = new QComboBox;
            c->addItems(f.choices);
            c->setCurrentIndex(-1);
            c->setEnabled(!f.readOnly);
            addField(f.column, c, [c] { return c->currentText(); });
            const QString column = f.column;
            connect(c, &QComboBox::activated, this, [this, column] { fieldEdited(column); });
            w = c;
            break;
        }
        }
        // Naming the widget after its column, and filing it in m_byColumn, lets the FormWidgets
        // getters find it by column.
        w->setObjectName(f.column);
        built.m_byColumn.insert(f.column, w);
        if (!f.hint.isEmpty()) w->setToolTip(f.hint);
        // A field never shrinks below what its text needs.
        w->setMinimumWidth(std::max({w->minimumSizeHint().width(), w->minimumWidth(), 80}));
        // A wide field always starts in the left column. If the left cell of the current pair of
        // rows is taken, the field moves down two rows and the right cell stays empty.
        const int span = f.wide ? 2 : 1;
        if (f.wide && col != 0) {
            row += 2;
            col = 0;
        }
        // A check box shows its caption as its own text, so it gets no label. A field with an
        // empty caption also gets none, and its caption row stays blank.
        if (f.kind != FieldSpec::Kind::Check && !f.caption.isEmpty()) {
            auto* label = new QLabel(f.caption);
            label->setBuddy(w);
            label->setMinimumWidth(label->sizeHint().width());
            form->addWidget(label, row, col, 1, span);
        }
        // A check box is as wide as its text, so a click beside it is not taken for one on it.
        if (f.kind == FieldSpec::Kind::Check)
            form->addWidget(w, row + 1, col, 1, span, Qt::AlignLeft);
        else
            form->addWidget(w, row + 1, col, 1, span);
        // Two narrow fields, or one wide field, fill a pair of rows and move on to the next pair.
        col += span;
        if (col >= 2) {
            col = 0;
            row += 2;
        }
        // Keeps the specs in the order the fields were built.
        m_described.push_back(f);
    }
    return built;
}

// Finds the widget filed for the column and casts it to W. Q_ASSERT_X stops a debug build when the
// column is unknown or its widget is another kind. A release build returns null instead.
template <class W>
W* FormWidgets::get(const QString& column) const {
    W* w = qobject_cast<W*>(m_byColumn.value(column));
    Q_ASSERT_X(w, "FormWidgets", qPrintable(column));
    return w;
}

// Each getter matches one kind: lineEdit for Text, Money, Price and Quantity; dateEdit for Date;
// checkBox for Check; comboBox for Choice; memo for Memo.
QLineEdit* FormWidgets::lineEdit(const QString& column) const { return get<QLineEdit>(column); }
QDateEdit* FormWidgets::dateEdit(const QString& column) const { return get<QDateEdit>(column); }
QCheckBox* FormWidgets::checkBox(const QString& column) const { return get<QCheckBox>(column); }
QComboBox* FormWidgets::comboBox(const QString& column) const { return get<QComboBox>(column); }
QPlainTextEdit* FormWidgets::memo(const QString& column) const { return get<QPlainTextEdit>(column); }

// Makes the stamp labels and places them after every row the form already has.
void TDataWindow::addStampRow(QGridLayout* form, const QString& createdColumn, const QString& updatedColumn) {
    makeStampLabels(createdColumn, updatedColumn);
    // One under the other, across both columns: a stamp with its time is wider than one column.
    const int row = form->rowCount();
    form->addWidget(createdLabel, row, 0, 1, 2);
    form->addWidget(updatedLabel, row + 1, 0, 1, 2);
}

// Uses the labels made by makeStampLabels, so it must be called after it. The created stamp reads
// from the left edge and the updated stamp from the right.
QHBoxLayout* TDataWindow::stampLine() const {
    // The labels share the line half and half: they ask for no width of their own (a long date is cut
    // rather than widening the window), so a stretch or an alignment beside them would leave them none.
    auto* line = new QHBoxLayout;
    line->addWidget(createdLabel, 1);
    line->addWidget(updatedLabel, 1);
    updatedLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return line;
}

// The two stamps are stacked with no spacing, so they read as one block.
QVBoxLayout* TDataWindow::stampLines() const {
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->addWidget(createdLabel);
    lines->addWidget(updatedLabel);
    return lines;
}

// Delete sits at the left, and the navigator plus any extra buttons are centred between two
// stretches. With no extras, a gap as wide as the delete button is added on the right to balance
// it, so the navigator sits in the true middle. With extras, no gap is added and only a 4-pixel
// gap separates them from the navigator.
QHBoxLayout* TDataWindow::centredToolRow(std::initializer_list<QWidget*> besideNavigator) const {
    auto* row = new QHBoxLayout;
    row->addWidget(deleteButton);
    row->addStretch();
    row->addWidget(navigator);
    if (besideNavigator.size() > 0) row->addSpacing(4);
    for (QWidget* button : besideNavigator) row->addWidget(button);
    row->addStretch();
    if (besideNavigator.size() == 0) row->addSpacing(deleteButton->sizeHint().width());
    return row;
}

// Installs the window's own layout. The given rows are stacked top to bottom, each as its layout
// if it has one, otherwise its widget. The grid goes last with stretch 1, so it takes all spare
// height and must exist before this call.
void TDataWindow::stackWithGrid(std::initializer_list<WindowRow> rows) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    for (const WindowRow& r : rows) {
        if (r.layout) column->addLayout(r.layout);
        else column->addWidget(r.widget);
    }
    column->addWidget(grid, 1);
}

// Sets m_showsStamps and keeps the two column names for the stamps.
void TDataWindow::makeStampLabels(const QString& createdColumn, const QString& updatedColumn) {
    createdLabel = new QLabel;
    createdLabel->setObjectName(QStringLiteral("CreatedLabel"));
    updatedLabel = new QLabel;
    updatedLabel->setObjectName(QStringLiteral("UpdatedLabel"));
    m_showsStamps = true;
    m_createdColumn = createdColumn;
    m_updatedColumn = updatedColumn;
    for (QLabel* l : {createdLabel, updatedLabel}) {
        registerDateLabel(l);
        // A large date size is cut rather than widening the window.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
}

}  // namespace tb
