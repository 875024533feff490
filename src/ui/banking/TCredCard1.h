// Credit Card Maintenance: the user's credit cards in a grid and one card in fields, added from the
// issuing bank's company contact.
#pragma once

#include "core/banking/CredCard.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QSet>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TCredCard1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    explicit TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    // Shows the company selection window modally (set by the main window); a chosen contact sets
    // PRSELECT_FLG and the PRBOOKID/PRCOMPANY/PRCOMPANY2 fields of the state.
    std::function<void()> showCompanySelection;

    CredCard& rules() { return m_rules; }

    QLineEdit* Edit1;  // address book (from the contact)
    QLineEdit* Edit2;  // bank name (from the contact)
    QLineEdit* Edit3;  // card name
    QLineEdit* Edit4;  // card number
    QLineEdit* Edit5;  // description
    QLineEdit* Edit6;  // credit limit
    QDateEdit* DateEdit1;
    QLineEdit* Edit7;  // balance
    QLabel* Label20;
    QLabel* Label21;
    QToolButton* DeleteBtn;
    QToolBar* BindNavigator1;
    TDataGrid* Grid1;

    // The user's actions, as the buttons call them.
    void insert();  // the navigator's insert: a card from a company contact
    void DeleteBtnClick();
    bool post();
    void cancel();
    void startEditing();
    void refresh();
    void navigate(int how);  // 0 first, 1 prior, 2 next, 3 last

protected:
    void onShown() override;
    bool onClosing() override;

private:
    void showRow();
    void fieldEdited(const QString& column);
    void report(const Outcome& o);

    CredCard m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    // Columns the user changed since the row was shown: only these are written back, so an amount or a
    // date the user did not touch keeps its stored value exactly.
    QSet<QString> m_edited;
};

}  // namespace tb
