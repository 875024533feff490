// Set Up Bank Account Checks: one account's check layout on the check picture, the typed places and sizes,
// paper, form and checks per page, a test sample through the print preview, and Save.
#pragma once

#include "core/banking/BankSChk.h"
#include "ui/shell/TSecondaryWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TCheckPicture;

class TBankSChk1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBankSChk1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    BankSChk& rules() { return m_rules; }
    void openFor(const WindowSubject& subject) override;

    TCheckPicture* picture = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* helpButton = nullptr;
    QLineEdit* checkWidthEdit = nullptr;   // CHECKX
    QLineEdit* checkHeightEdit = nullptr;  // CHECKY
    QLineEdit* factorXEdit = nullptr;
    QLineEdit* factorYEdit = nullptr;
    QLabel* itemCaption = nullptr;
    QLineEdit* itemXEdit = nullptr;
    QLineEdit* itemYEdit = nullptr;
    QLineEdit* itemWidthEdit = nullptr;
    QCheckBox* printItemBox = nullptr;
    QList<QRadioButton*> perPageButtons;
    QComboBox* paperTypeList = nullptr;
    QComboBox* checkTypeList = nullptr;

protected:
    bool onClosing() override;

private:
    // Everything shown again from the rules (the typed field being edited keeps its text).
    void showLayout(QLineEdit* typing = nullptr);
    void paperChanged();
    void openSample();
    bool m_loading = false;
    BankSChk m_rules;
};

}  // namespace tb
