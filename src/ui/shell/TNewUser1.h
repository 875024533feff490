// Create New User: the user chooses an ID and a password and gets his own protected database.
#pragma once

#include "core/shell/NewUser.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class AppState;
class Asker;
class SetOptions;

class TNewUser1 final : public QDialog {
    Q_OBJECT
public:
    TNewUser1(AppState& state, Asker& ask, SetOptions& options, QWidget* parent = nullptr);

    QLabel* Label4;  // explanation
    QLabel* Label1;
    QLineEdit* UserId;
    QLabel* Label2;
    QLineEdit* Password;
    QLabel* Label3;
    QLineEdit* ConfPassword;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    NewUser& rules() { return m_rules; }

    // Runs once a user was made: the main window signs him on with the ID and password typed here.
    std::function<void(const QString& id, const QString& password)> onCreated;
    // Moves the main window as the window opens.
    std::function<void()> onShown;

public slots:
    void OKBtnClick();
    void CancelBtnClick();
    void HelpBtnClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    AppState& m_state;
    Asker& m_ask;
    NewUser m_rules;
};

}  // namespace tb
