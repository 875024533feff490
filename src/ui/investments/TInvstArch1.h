// Archive Investment Sold Securities: the year and the month through which sold-out holdings move to the
// archive, OK to count, ask and run it (with its progress and a way to stop it), and what it did.
#pragma once

#include "core/investments/InvstArch.h"
#include "ui/shell/TSecondaryWindow.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace tb {

class TJobProgress;

class TInvstArch1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvstArch1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    ~TInvstArch1() override;

    InvstArch& rules() { return m_rules; }

    QLineEdit* yearEdit = nullptr;
    QListWidget* monthList = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    TJobProgress* progress = nullptr;

protected:
    // A running archive is stopped (nothing moves) before the window goes.
    bool onClosing() override;

private:
    void start();
    void showState();

    InvstArch m_rules;
};

}  // namespace tb
