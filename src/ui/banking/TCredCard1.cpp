/*
 * Builds the Credit Card Maintenance window from CredCard's view (navigator, delete button, form
 * with a created/updated stamp row, and grid) and sets the expiry date each time the window is
 * shown.
 */
#include "ui/banking/TCredCard1.h"

#include "storage/Columns.h"

#include <QDateEdit>

namespace tb {

namespace R = col::CreditCards;

const WindowLook TCredCard1::kLook{.title = QStringLiteral("Credit Card Maintenance"),
                                   .helpPage = QStringLiteral("creating_and_maintaining_credit.htm"),
                                   .size = {680, 600}};

TCredCard1::TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Credit Card"));

    const FormWidgets& form = buildForm(CredCard::view().fields);
    addStampRow(form.layout, R::DateCreated, R::LastUpdated);
    makeGrid(CredCard::view().grid);
    stackWithGrid({centredToolRow(), form.layout});
}

void TCredCard1::onShown() {
    // The expiry date is set to today while m_loading is raised, then the previous value is put
    // back, so code that checks m_loading treats this as loading. This happens before the base
    // onShown runs.
    const bool was = m_loading;
    m_loading = true;
    form().dateEdit(R::CREXPDATE)->setDate(QDate::currentDate());
    m_loading = was;
    TDataWindow::onShown();
}

}  // namespace tb
