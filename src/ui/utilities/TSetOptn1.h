// Tallybrook Options: the Styles, Options, Colors and Backup tabs over OptionsRules; the window lays the
// controls out and hands every click to the rules.
#pragma once

#include "core/utilities/OptionsRules.h"
#include "ui/shell/TSecondaryWindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tb {

class SetOptions;

// A subject naming the tab a command opens ("Options" or "Backup").
inline const QString kOptionsTabSubject = QStringLiteral("options tab");

class TSetOptn1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TSetOptn1(AppState& state, MainWindowHost& host, SetOptions& options, QWidget* parent = nullptr);

    OptionsRules& rules() { return m_rules; }
    OptionsRules::Tab activeTab() const;
    void openFor(const WindowSubject& subject) override;

    QTabWidget* tabs = nullptr;
    // Styles
    QListWidget* styleList = nullptr;  // "ListBox1"
    // Options
    QComboBox* addressBookList = nullptr;  // "CMBADDRBK"
    QCheckBox* internalContactsBox = nullptr;  // "CHKVERT"
    QCheckBox* externalContactsBox = nullptr;  // "CHKHORZ"
    QLineEdit* addressBookPathEdit = nullptr;  // "Edit1"
    QLineEdit* contactFilePathEdit = nullptr;  // "Edit3"
    QCheckBox* moneyMarketBox = nullptr;       // "CHKBOLD"
    QCheckBox* startupTipsBox = nullptr;       // "CHKSTRTTIPS"
    QSpinBox* fontSizeBox = nullptr;           // "SpinBox2"
    QLineEdit* networkNameEdit = nullptr;      // "Edit2"
    QLineEdit* pairingSecretEdit = nullptr;    // "PairingSecretEdit": never stored
    QPushButton* findButton = nullptr;         // "FindUsrBtn"
    QComboBox* peerList = nullptr;             // "CMBUSERS"
    QPushButton* sendButton = nullptr;         // "SendBtn"
    // Colors
    std::array<QPushButton*, 8> colourButtons{};  // "ColorPanel1" to "ColorPanel8"
    QCheckBox* noGradientsBox = nullptr;          // "CHKSOLDGRAD"
    // Backup
    QRadioButton* backupButton = nullptr;   // "RDBACKREST1"
    QRadioButton* restoreButton = nullptr;  // "RDBACKREST2"
    QLineEdit* sourceEdit = nullptr;        // "Edit4"
    QLineEdit* destinationEdit = nullptr;   // "Edit5"
    QListWidget* keptBackupList = nullptr;  // the copies kept at signing off, offered for a restore

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    // The colour picker `n` chose `argb` (its dialog, or a test).
    void pickColour(int n, quint32 argb);

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // OK on the Backup tab: the backup or the restore the buttons choose.
    void backupOrRestore();
    void showKeptBackups();

private:
    QWidget* buildStyles();
    QWidget* buildOptions();
    QWidget* buildColors();
    QWidget* buildBackup();
    // The controls from the options the rules hold, without their change actions.
    void showOptions();
    void showColours();
    void choose(OptionsRules::Tab tab);
    void startExchange();

    SetOptions& m_options;
    OptionsRules m_rules;
    std::optional<OptionsRules::Tab> m_named;
    bool m_filling = false;
};

}  // namespace tb
