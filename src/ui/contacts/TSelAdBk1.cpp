/*
 * Lists the address books with one shared icon; Select or activating an item hands the chosen row
 * to SelAdBk, which switches the book for the contact maintenance windows, and the window closes
 * only when that succeeds. Each showing reopens the rules and refills the list. The background
 * follows the tile colour, set on construction, on every show and whenever colorsChanged fires.
 */
#include "ui/contacts/TSelAdBk1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/StorageRefusal.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook TSelAdBk1::kLook{.title = kTitle, .helpPage = kHelpPage, .size = {360, 420}};

TSelAdBk1::TSelAdBk1(AppState& state, MainWindowHost& host, Asker& ask, SetOptions& options, AddressM& addressM,
                     AddressM2& addressM2, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent),
      m_ask(ask),
      m_rules(state, options, addressM, addressM2) {
    ListBox1 = new QListWidget;
    ListBox1->setIconSize(QSize(32, 32));
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    SelectBtn = new QPushButton(QStringLiteral("Select"));
    SelectBtn->setDefault(true);
    HelpBtn = new QPushButton(QStringLiteral("Help"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SelectBtn);
    buttons->addStretch();
    buttons->addWidget(HelpBtn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(ListBox1, 1);
    top->addLayout(buttons);

    connect(SelectBtn, &QPushButton::clicked, this, &TSelAdBk1::select);
    connect(ListBox1, &QListWidget::itemActivated, this, &TSelAdBk1::select);
    connect(HelpBtn, &QPushButton::clicked, this, [this] { this->state().DisplayHelpHTM(kHelpPage); });
    connect(&state, &AppState::colorsChanged, this, &TSelAdBk1::applyTileColor);
    applyTileColor();
}

void TSelAdBk1::applyTileColor() {
    // A child widget paints its palette's Window colour only with auto fill on.
    setAutoFillBackground(true);
    QPalette p = palette();
    // TILEFRMCLR is read as an ARGB value.
    p.setColor(QPalette::Window, QColor::fromRgba(state().TILEFRMCLR));
    setPalette(p);
}

void TSelAdBk1::onShown() {
    applyTileColor();
    // The list is filled from whatever books the rules report, and an open failure is told only
    // after that, so the window still comes up.
    const Outcome opened = guardStorage([this] { return m_rules.open(); });
    ListBox1->clear();
    // A missing icon file only means the books are listed without it.
    const QString iconFile = m_rules.iconPath();
    const QIcon icon = QFileInfo(iconFile).isFile() ? QIcon(iconFile) : QIcon();
    for (const QString& book : m_rules.books()) ListBox1->addItem(new QListWidgetItem(icon, book));
    // The row of the book the rules hold as selected becomes the list's current row.
    ListBox1->setCurrentRow(m_rules.selected());
    ListBox1->setFocus();
    if (!opened.ok) m_ask.ok(opened.message);
}

void TSelAdBk1::select() {
    const int row = ListBox1->currentRow();
    // Both a current row and a selected current item are needed; with single selection the current
    // item can be unselected, and then Select does nothing.
    if (row < 0 || !ListBox1->currentItem() || !ListBox1->currentItem()->isSelected()) return;
    // Choosing a book reads its contacts into the contact windows; a file that cannot be read is told here
    // and the window stays for another choice.
    const Outcome chosen = guardStorage([this, row] {
        m_rules.select(row);
        return Outcome::done();
    });
    if (!chosen.ok) {
        m_ask.ok(chosen.message);
        return;
    }
    // Reached only when the switch succeeded; a failure keeps the window open.
    close();
}

}  // namespace tb
