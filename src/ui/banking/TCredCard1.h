// Credit Card Maintenance: the user's credit cards in a grid and one card in fields, added from the
// issuing bank's company contact.
#pragma once

#include "core/banking/CredCard.h"
#include "ui/shell/TDataWindow.h"

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TCredCard1 final : public TDataWindow {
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

protected:
    void onShown() override;
    bool onClosing() override;

    TableCursor* cursor() const override { return const_cast<CredCard&>(m_rules).cards(); }
    void showRow() override;
    Outcome writeField(const QString& column, const QString& text) override { return m_rules.setField(column, text); }
    Outcome saveRow() override { return m_rules.save(); }
    void cancelRow() override { m_rules.cancel(); }
    void insertRow() override { insert(); }
    void choiceRefused() override;

private:
    CredCard m_rules;
};

}  // namespace tb
