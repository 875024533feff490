/*
 * Runs an application-modal window that hands the takeover of a previous version's user data to
 * its PreviousVersion member m_rules. onShown fills the folder field with the rules' proposed
 * folder, clears the old password, and shows the explanation only when a folder was proposed. A
 * double click on the folder field or its hint label opens a file dialog, and the folder of the
 * chosen database is written back to the field. OK passes the folder, the old password, the host's
 * Windows menu count and a progress runner to the rules' ok through perform.
 */
#include "ui/utilities/UserTran1.h"

#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TProgressRunner.h"

#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

const WindowLook UserTran1::kLook{.title = QStringLiteral("Get User Data File from Previous Version."),
                                  .caption = QStringLiteral("Get User File From Previous Version"),
                                  .helpPage = QStringLiteral("get_user_file_from_previous_vers.htm"),
                                  .size = {560, 330}};

UserTran1::UserTran1(AppState& state, MainWindowHost& host, SetOptions& options, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state, asker(), options) {
    setObjectName(QStringLiteral("UserTran1"));
    // Application modality blocks input to every other window of the program while this one is
    // open.
    setWindowModality(Qt::ApplicationModal);
    auto* folderLabel = new QLabel(QStringLiteral("Enter Folder Location of Tallybrook v 3.2, 3.1, or 3.0"));
    folderLabel->setObjectName(QStringLiteral("Label1"));
    folderEdit = new QLineEdit;
    folderEdit->setObjectName(QStringLiteral("Edit1"));
    folderEdit->installEventFilter(this);
    doubleClickLabel = new QLabel(QStringLiteral("Double Click to Display Open Dialog Window"));
    doubleClickLabel->setObjectName(QStringLiteral("Label2"));
    doubleClickLabel->installEventFilter(this);
    auto* passwordLabel = new QLabel(QStringLiteral("Password of the previous version's file (leave blank when it is your current password)"));
    passwordLabel->setObjectName(QStringLiteral("OldPasswordLabel"));
    passwordLabel->setWordWrap(true);
    oldPasswordEdit = new QLineEdit;
    oldPasswordEdit->setObjectName(QStringLiteral("OldPasswordEdit"));
    oldPasswordEdit->setEchoMode(QLineEdit::Password);
    oldPasswordEdit->setToolTip(QStringLiteral("The file is taken over under your current password"));
    explanationLabel = new QLabel(QStringLiteral("Click OK to Replace All Files for the Current User with Files used in previous Version. "
                                                 "If Data for user present, Use Backup in Options to Save."));
    explanationLabel->setObjectName(QStringLiteral("Label3"));
    explanationLabel->setWordWrap(true);
    // Hidden until onShown finds a proposed folder.
    explanationLabel->setVisible(false);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addWidget(folderLabel);
    column->addWidget(folderEdit);
    column->addWidget(doubleClickLabel);
    column->addWidget(passwordLabel);
    column->addWidget(oldPasswordEdit);
    column->addWidget(explanationLabel);
    column->addStretch();
    column->addWidget(makeStatusText());
    column->addLayout(okCancelHelp(okButton, cancelButton, helpButton,
                                   QStringLiteral("Replace all Data for current User with Data for User in previous version "),
                                   QStringLiteral("Help with Data Transfer from previous version")));
    connect(okButton, &QPushButton::clicked, this, [this] {
        // A new runner is created for each click, and the lambda captures it by reference.
        TProgressRunner runner(this);
        const QString folder = folderEdit->text();
        // The folder and password are read before perform, so the lambda works on copies.
        const QString password = oldPasswordEdit->text();
        perform([this, &runner, folder, password] { return m_rules.ok(folder, password, this->host().windowsMenuCount(), runner); });
        // The password is cleared after every attempt, whatever the outcome, so it never stays in
        // the field.
        oldPasswordEdit->clear();
    });
}

void UserTran1::onShown() {
    const QString proposed = m_rules.proposedFolder();
    folderEdit->setText(proposed);
    // Each show starts with an empty password and an empty status line, even if an earlier attempt
    // left text in them.
    oldPasswordEdit->clear();
    explanationLabel->setVisible(!proposed.isEmpty());
    statusText->clear();
}

// The dialog opens at the folder field's current text. If the user cancels, it returns an empty
// name and the field is left unchanged.
void UserTran1::chooseFile() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Locate the previous version's Tallybrook.mdb"), folderEdit->text(),
                                                      QStringLiteral("Tallybrook (Tallybrook.mdb Tallybrook.MDB)"));
    // The field receives the folder that PreviousVersion derives from the chosen file, not the
    // file path itself.
    if (!file.isEmpty()) folderEdit->setText(PreviousVersion::folderOfChosenFile(file));
}

bool UserTran1::eventFilter(QObject* watched, QEvent* event) {
    // A double click on either the field or the hint label opens the dialog and is consumed. Every
    // other event goes to the base class's filter.
    if (event->type() == QEvent::MouseButtonDblClick && (watched == folderEdit || watched == doubleClickLabel)) {
        chooseFile();
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

}  // namespace tb
