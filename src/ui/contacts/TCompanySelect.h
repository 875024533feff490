// Company Selection: a modal list of companies from which the bank, card, payer/payee and investment windows pick one.
#pragma once

#include "core/contacts/CompanySelection.h"
#include "ui/contacts/TContactPanel.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace tb {

class AppState;
class Asker;
class MainWindowHost;
class TDataGrid;
class TGridModel;

// The layout both company selection windows share. Shown with exec(): afterwards chosen() tells the caller
// which company was chosen, if any.
// On show the window stands 50 below the main window's top with its right edge on the tiles' right
// edge, shows its help page and takes the user's grid colours; it is listed under "Windows" by nobody,
// as nothing else can be used while it is open.
class TCompanySelect : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopOffset = 50;
    static inline const QString kHelpPage = QStringLiteral("creating_and_maintaining_names_a.htm");

    TDataGrid* Grid1;
    TContactPanel* Fields;
    QPushButton* SelectBtn;
    QPushButton* CancelBtn;

    TGridModel* gridModel() const { return m_model; }
    // Where messages go: the warning box of the program unless a test set another.
    void setAsker(Asker* ask) { m_ask = ask; }

    // Select: the current company becomes the choice and the window closes; with no company listed it only
    // closes.
    void select();
    // The company chosen since the window was last shown; nullopt when it was closed without one.
    std::optional<CompanyChoice> chosen() const;

protected:
    TCompanySelect(AppState& state, MainWindowHost& host, Asker& ask, std::unique_ptr<CompanySelection> rules,
                   TContactPanel::Store store, QWidget* parent);
    CompanySelection& selection() const { return *m_rules; }

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showRow();
    // The one place this dialog reads its contacts from a user's action: a storage error becomes a
    // message through the window's asker, never an exception through the event loop. False when it failed.
    bool guarded(const std::function<void()>& work);

    AppState& m_state;
    MainWindowHost& m_host;
    Asker* m_ask;
    std::unique_ptr<CompanySelection> m_rules;
    TContactPanel::Store m_store;
    TGridModel* m_model;
    QString m_failureTold;  // the storage failure last told, until a read succeeds
};

}  // namespace tb
