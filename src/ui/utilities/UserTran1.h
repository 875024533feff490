// Get User File From Previous Version: the folder of the user's database of version 3.0 to 3.2 (proposed when
// found beside the data folder), the password that file was kept under, and OK to take it over.
#pragma once

#include "core/utilities/PreviousVersion.h"
#include "ui/shell/TSecondaryWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tb {

class SetOptions;

class UserTran1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    UserTran1(AppState& state, MainWindowHost& host, SetOptions& options, QWidget* parent = nullptr);

    QLineEdit* folderEdit = nullptr;       // "Edit1"
    QLineEdit* oldPasswordEdit = nullptr;  // "OldPasswordEdit"
    QLabel* doubleClickLabel = nullptr;    // "Label2"
    QLabel* explanationLabel = nullptr;    // "Label3", shown when a folder was found
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

protected:
    void onShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFile();

    PreviousVersion m_rules;
};

}  // namespace tb
