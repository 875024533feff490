/*
 * Builds the password window and routes its one action. OK hands the path and the three password
 * fields, as typed, to PasswordTool::change with the window's Asker, then shows the returned
 * message through that Asker, moves focus to the field the result names and clears the passwords
 * on success. The Asker starts as the window's own message boxes and setAsker can swap it. A
 * double-click on the path field opens a file picker, and Help opens a modal list of
 * PasswordTool::helpLines.
 */
#include "lockwright/TLockwright1.h"

#include "lockwright/PasswordTool.h"
#include "ui/shell/DialogButtonRow.h"

#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

namespace {
// Returns an unparented field; the dialog owns it once the form holding it is laid out on the
// window.
QLineEdit* field(const QString& tip, bool masked) {
    auto* e = new QLineEdit;
    e->setToolTip(tip);
    if (masked) e->setEchoMode(QLineEdit::Password);
    e->setMinimumWidth(360);
    return e;
}

// Message boxes with the title of the password tool's messages.
class LockwrightBoxes final : public Asker {
public:
    explicit LockwrightBoxes(QWidget* parent) : m_parent(parent) {}
    void ok(const QString& text) override {
        QMessageBox box(QMessageBox::Information, kLockwrightTitle, text, QMessageBox::Ok, m_parent);
        // Plain text shows paths and messages as written, with no rich-text reading of tags.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
    bool yes(const QString& text) override {
        QMessageBox box(QMessageBox::Warning, kLockwrightTitle, text, QMessageBox::Yes | QMessageBox::No, m_parent);
        box.setTextFormat(Qt::PlainText);
        // Removing a password is never the default: Enter or closing the box keeps it.
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

private:
    QWidget* m_parent;
};
}  // namespace

TLockwright1::TLockwright1(const QString& startPath, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Add, Change or Delete Password Security"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
    Text1 = field(QStringLiteral("Enter Access File Location or Double Click to Locate"), false);
    Text2 = field(QStringLiteral("Enter Access File Database User ID as Administrator or leave Blank"), false);
    Text3 = field(QStringLiteral("Enter Access File Old Password or leave blank if no Old Password"), true);
    Text4 = field(QStringLiteral("Enter Access File New Password or leave Blank to Delete Password Security on Access File"), true);
    Text5 = field(QStringLiteral("Enter Password Again to Confirm or Leave Blank to Delete Password"), true);
    // These names are the strings PasswordTool::Result::focus carries, which OKBtnClick looks up
    // with findChild; Text2 has none, so no result can move the focus to it.
    Text1->setObjectName(QStringLiteral("Text1"));
    Text3->setObjectName(QStringLiteral("Text3"));
    Text4->setObjectName(QStringLiteral("Text4"));
    Text5->setObjectName(QStringLiteral("Text5"));
    Text1->installEventFilter(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Select Access File:"), Text1);
    form->addRow(QStringLiteral("Enter User ID:"), Text2);
    form->addRow(QStringLiteral("Enter Old Password:"), Text3);
    form->addRow(QStringLiteral("Enter New Password:"), Text4);
    form->addRow(QStringLiteral("Confirm New Password:"), Text5);

    QHBoxLayout* buttons = okCancelHelpRow(OKBtn, CancelBtn, HelpBtn);
    OKBtn->setToolTip(QStringLiteral("Perform Password Change"));
    OKBtn->setDefault(true);
    CancelBtn->setToolTip(QStringLiteral("Close Window with no Changes"));
    HelpBtn->setToolTip(QStringLiteral("Help with Change Password Window"));

    auto* top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);
    // Here layout() is top; the fixed size constraint keeps the window at its size hint, matching
    // the fixed-size window flag.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    connect(OKBtn, &QPushButton::clicked, this, &TLockwright1::OKBtnClick);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(HelpBtn, &QPushButton::clicked, this, &TLockwright1::HelpBtnClick);

    // m_boxes owns the default message boxes for the window's lifetime, while m_ask only points at
    // the Asker in use, so setAsker replaces it without freeing the boxes.
    m_boxes = std::make_unique<LockwrightBoxes>(this);
    m_ask = m_boxes.get();

    Text1->setText(startPath);
    Text2->setText(QStringLiteral("Administrator"));
}

bool TLockwright1::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the double-click, so the field does not also act on it, for example
    // by selecting a word.
    if (watched == Text1 && event->type() == QEvent::MouseButtonDblClick) {
        Text1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLockwright1::Text1DblClick() {
    QFileDialog dlg(this, QStringLiteral("Select Location of Access Database File: "));
    dlg.setDefaultSuffix(QStringLiteral("MDB"));
    dlg.setNameFilter(QStringLiteral("Access Database File (*.MDB *.mdb)"));
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted) return;
    const QStringList files = dlg.selectedFiles();
    // A cancelled picker or a blank selection leaves the path field as it was; otherwise the
    // chosen path is written untrimmed.
    if (!files.isEmpty() && !files.first().trimmed().isEmpty()) Text1->setText(files.first());
}

void TLockwright1::OKBtnClick() {
    // change may ask *m_ask the removal question before it returns, so an Asker sees that question
    // first and the result's message second.
    const PasswordTool::Result r =
        PasswordTool::change(Text1->text(), Text3->text(), Text4->text(), Text5->text(), *m_ask);
    // An empty message means the user answered No to removing the password, so nothing is shown.
    if (!r.message.isEmpty()) m_ask->ok(r.message);
    if (!r.focus.isEmpty()) {
        // A focus name that matches no field is skipped.
        if (auto* w = findChild<QLineEdit*>(r.focus)) w->setFocus();
    }
    // On failure the fields stay filled so the user can correct them.
    if (r.ok) {
        // The passwords are not kept on screen once used.
        Text3->clear();
        Text4->clear();
        Text5->clear();
    }
}

void TLockwright1::HelpBtnClick() {
    TLockwrightHelp1 help(this);
    help.exec();
}

TLockwrightHelp1::TLockwrightHelp1(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Help with Password Security on Access Files"));
    auto* top = new QVBoxLayout(this);
    for (const QString& line : PasswordTool::helpLines()) top->addWidget(new QLabel(line));
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setToolTip(QStringLiteral("Close Window"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    top->addLayout(row);
}

}  // namespace tb
