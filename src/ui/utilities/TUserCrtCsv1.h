// Create CSV File From Income, Expenses, and/or Investment History: the range of months, the columns of the
// three tables to tick and add to the file's list, the file's name, the order, and OK to write it (with its
// progress and a way to stop it). The rules are CsvExport's; this window lays out and forwards.
#pragma once

#include "core/utilities/CsvExport.h"
#include "ui/shell/TSecondaryWindow.h"

class QButtonGroup;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tb {

class TJobProgress;

class TUserCrtCsv1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TUserCrtCsv1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    ~TUserCrtCsv1() override;

    CsvExport& rules() { return m_rules; }

    QLineEdit* fromYearEdit = nullptr;
    QListWidget* fromMonthList = nullptr;
    QLineEdit* toYearEdit = nullptr;
    QListWidget* toMonthList = nullptr;
    QListWidget* incomeColumnList = nullptr;
    QListWidget* expenseColumnList = nullptr;
    QListWidget* investColumnList = nullptr;
    QListWidget* chosenColumnList = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* deleteAllButton = nullptr;
    QLineEdit* fileNameEdit = nullptr;
    QRadioButton* sortByNumber = nullptr;
    QRadioButton* sortByDate = nullptr;
    QRadioButton* sortByPayerPayee = nullptr;
    QRadioButton* sortByTable = nullptr;
    QRadioButton* sortByAccount = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;
    TJobProgress* progress = nullptr;

    // The save dialog the double click on the file field opens (replaced by tests); returns the chosen
    // name, or nothing when the user cancels.
    std::function<QString(const QString& startAt)> chooseFile;

protected:
    void onShown() override;
    // A running export is stopped (no file is written) before the window goes.
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillColumnLists();
    void showChosen();
    void add();
    void removeSelected();
    void start();
    void showState();
    CsvSort sort() const;

    CsvExport m_rules;
    QButtonGroup* m_sortGroup = nullptr;
};

}  // namespace tb
