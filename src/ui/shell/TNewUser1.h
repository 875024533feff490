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

    QLabel* explanationLabel;
    QLabel* userIdLabel;
    QLineEdit* userIdEdit;
    QLabel* passwordLabel;
    QLineEdit* passwordEdit;
    QLabel* confirmPasswordLabel;
    QLineEdit* confirmPasswordEdit;
    QPushButton* okButton;
    QPushButton* cancelButton;
    QPushButton* helpButton;

    NewUser& rules() { return m_rules; }

    // Runs once a user was made: the main window signs him on with the ID and password typed here.
    std::function<void(const QString& id, const QString& password)> onCreated;
    // Moves the main window as the window opens.
    std::function<void()> onShown;

public slots:
    void okClicked();
    void cancelClicked();
    void helpClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    AppState& m_state;
    Asker& m_ask;
    NewUser m_rules;
};

}  // namespace tb
