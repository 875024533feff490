/*
 * Builds the modal company picker: a read-only grid of contacts over the rules' table cursor, a
 * read-only panel showing the current row, and Select and Cancel buttons. Each non-spontaneous
 * show places the window, opens the rules and binds the grid model to their cursor, while done()
 * unbinds the model and closes the rules, so each opening starts over. Storage reads caused by the
 * user go through guarded(), which tells a failure once and records it in m_failureTold so the
 * grid's own readFailed report of the same text is not shown again.
 */
#include "ui/contacts/TCompanySelect.h"

#include "core/contacts/CompanySelection.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/StorageRefusal.h"
#include "storage/TableCursor.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/ScreenPlacement.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace tb {

TCompanySelect::TCompanySelect(AppState& state, MainWindowHost& host, Asker& ask,
                               std::unique_ptr<CompanySelection> rules, TContactPanel::Store store, QWidget* parent)
    : QDialog(parent), m_state(state), m_host(host), m_ask(&ask), m_rules(std::move(rules)), m_store(store) {
    setWindowTitle(QStringLiteral("Company Selection"));
    setModal(true);
    resize(720, 600);

    Grid1 = new TDataGrid;
    // The model starts with no cursor: showEvent hands it the rules' cursor once they are open,
    // and done() takes it away again.
    m_model = new TGridModel(nullptr, TContactPanel::gridColumns(store), this);
    Grid1->setGridModel(m_model);
    Fields = new TContactPanel(store, false);
    // The panel only displays here; nothing in this dialog writes back to the store.
    Fields->setReadOnly(true);
    SelectBtn = new QPushButton(QStringLiteral("Select"));
    SelectBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(SelectBtn);
    buttons->addWidget(CancelBtn);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Grid1, 1);
    top->addWidget(Fields);
    top->addLayout(buttons);

    connect(SelectBtn, &QPushButton::clicked, this, &TCompanySelect::select);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The rules' cursor is moved to the chosen row before the panel reads it, so the panel shows
    // the row just chosen; with no cursor nothing moves.
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        guarded([this, pos] {
            if (TableCursor* c = m_rules->contacts()) {
                c->moveTo(pos);
                showRow();
            }
        });
    });
    // A message equal to the one last told is dropped, but the record is kept, so repeated paints
    // of one failing row give a single box.
    connect(m_model, &TGridModel::readFailed, this, [this](const QString& message) {
        if (message != m_failureTold) m_ask->ok(message);
        m_failureTold = message;
    });
    connect(&m_state, &AppState::colorsChanged, this, [this] { Grid1->setColors(GridColors::fromState(m_state)); });
}

void TCompanySelect::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show sent by the window system, such as a restore, keeps the open contacts and placement;
    // only a show the program asks for starts over.
    if (event->spontaneous()) return;
    placeOnScreen(*this,
                  TSecondaryWindow::designedPosition(m_host.mainGeometry(), m_host.tabAreaWidth(), width(), kTopOffset));
    m_state.DisplayHelpHTM(kHelpPage);
    Grid1->setColors(GridColors::fromState(m_state));
    // Cleared before opening, so a failure already told during an earlier showing is told again
    // now.
    m_failureTold.clear();
    const Outcome opened = guardStorage([this] { return m_rules->open(); });
    m_model->setTableCursor(m_rules->contacts());
    m_model->followCursor();
    // Typing a name in the grid finds it: the current cell starts in the last-name column.
    if (TableCursor* c = m_rules->contacts(); c && c->position() >= 0)
        Grid1->setCurrentIndex(m_model->index(c->position(), TContactPanel::lastNameColumn(m_store)));
    guarded([this] { showRow(); });
    Grid1->setFocus();
    // The open failure is told only after grid and panel are bound to whatever cursor the rules
    // have, which may be null.
    if (!opened.ok) m_ask->ok(opened.message);
}

void TCompanySelect::select() {
    // A contact that cannot be read is not handed over: the window stays for another choice or Cancel.
    if (!guarded([this] { m_rules->select(); })) return;
    accept();
}

bool TCompanySelect::guarded(const std::function<void()>& work) {
    // Any storage error thrown by work comes back as a failed Outcome; success clears the record
    // so the next failure is told again.
    const Outcome o = guardStorage([&] {
        work();
        return Outcome::done();
    });
    if (o.ok) {
        m_failureTold.clear();
        return true;
    }
    // The grid meeting the same failure as it paints does not tell it again.
    m_failureTold = o.message;
    m_ask->ok(o.message);
    return false;
}

std::optional<CompanyChoice> TCompanySelect::chosen() const { return m_rules->chosen(); }

void TCompanySelect::done(int result) {
    // The model lets go of the cursor before the rules close it, so the grid never reads a closed
    // cursor; showRow then empties the panel when the cursor is null or no longer open.
    m_model->setTableCursor(nullptr);
    m_rules->close();
    showRow();
    QDialog::done(result);
}

void TCompanySelect::showRow() { Fields->showRow(m_rules->contacts()); }

}  // namespace tb
