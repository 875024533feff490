// The three windows that rewrite holdings wholesale: "Investment Account Transfer" (TInvstAccTrn1),
// " Retrieve Names for Stocks and Funds" (TInvstRenm1) and "Merge Company, Account or Investment"
// (TInvstMerg1). Each lays out its fields, hands OK to its rules (which ask, then run the change as a long
// job with its progress and Cancel) and says what was done.
#pragma once

#include "core/investments/InvestRegroupRules.h"
#include "ui/shell/TSecondaryWindow.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tb {

class TJobProgress;

// What the three windows share: OK, Cancel and Help, the progress of the change and its result.
class TRegroupWindow : public TSecondaryWindow {
    Q_OBJECT
public:
    TRegroupWindow(AppState& state, MainWindowHost& host, const WindowLook& look, RegroupRules& rules, QWidget* parent);

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    TJobProgress* progress = nullptr;
    // Told when a change went through: the window that opened this one reads its rows again.
    std::function<void()> changed;

protected:
    // Lays out `body` over the progress, the status line and the buttons, and follows the rules' changes;
    // the subclass's constructor calls it once its rules are made.
    void finishLayout(QLayout* body);
    // Runs the window's OK through its rules and follows the job it started.
    void start(const std::function<Outcome()>& ok);
    void onShown() override;
    bool onClosing() override;
    // The lists as the rules read them.
    virtual void fillLists() {}
    // A change went through.
    virtual void ended() {}

private:
    void showState();
    RegroupRules& m_base;
};

class TInvstAccTrn1 final : public TRegroupWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvstAccTrn1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    InvstAccTrn& rules() { return m_rules; }

    QLineEdit* fromCompanyEdit = nullptr;
    QLineEdit* fromAccountEdit = nullptr;
    QComboBox* fromAccountList = nullptr;
    QLineEdit* toCompanyEdit = nullptr;
    QLineEdit* toAccountEdit = nullptr;
    QComboBox* toAccountList = nullptr;

protected:
    void fillLists() override;

private:
    InvstAccTrn m_rules;
};

class TInvstRenm1 final : public TRegroupWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvstRenm1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    InvstRenm& rules() { return m_rules; }
    // The holding to rename; its name is offered to change.
    void setHolding(const HoldingKey& holding);

    QLineEdit* nameEdit = nullptr;

protected:
    void ended() override;

private:
    InvstRenm m_rules;
    HoldingKey m_holding;
};

class TInvstMerg1 final : public TRegroupWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TInvstMerg1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    InvstMerg& rules() { return m_rules; }
    // The holding merged from (the one in view in the transaction window).
    void setHolding(const HoldingKey& holding);

    QLabel* fromCompanyLabel = nullptr;
    QLabel* fromAccountLabel = nullptr;
    QLabel* fromNameLabel = nullptr;
    QLineEdit* toCompanyEdit = nullptr;
    QComboBox* toAccountList = nullptr;
    QComboBox* toNameList = nullptr;
    QCheckBox* wholeAccountCheck = nullptr;

protected:
    void fillLists() override;

private:
    void fillNames();
    InvstMerg m_rules;
    HoldingKey m_holding;
};

}  // namespace tb
