#include "ui/shell/MessageAsker.h"

#include <QMessageBox>
#include <QPushButton>

namespace tb {

namespace {
const QString kCaption = QStringLiteral("Warning");
}

void MessageAsker::ok(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kCaption, text, QMessageBox::NoButton, m_parent.data());
    // Plain text: the rules' messages are shown character for character, never read as markup.
    box.setTextFormat(Qt::PlainText);
    QPushButton* okButton = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(okButton);
    box.setEscapeButton(okButton);
    box.exec();
}

bool MessageAsker::yes(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kCaption, text, QMessageBox::NoButton, m_parent.data());
    box.setTextFormat(Qt::PlainText);
    QPushButton* yesButton = box.addButton(QStringLiteral("Yes"), QMessageBox::YesRole);
    QPushButton* noButton = box.addButton(QStringLiteral("No"), QMessageBox::NoRole);
    box.setDefaultButton(yesButton);
    // Closing the box without choosing is a No: nothing changes unless the user said Yes.
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

Asker::PendingEdit MessageAsker::saveDiscardOrStay(const QString& text) {
    QMessageBox box(QMessageBox::Warning, kCaption, text, QMessageBox::NoButton, m_parent.data());
    box.setTextFormat(Qt::PlainText);
    QPushButton* saveButton = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
    QPushButton* discardButton = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* stayButton = box.addButton(QStringLiteral("Stay"), QMessageBox::RejectRole);
    box.setDefaultButton(saveButton);
    // Closing the box without choosing keeps everything as it is.
    box.setEscapeButton(stayButton);
    box.exec();
    if (box.clickedButton() == saveButton) return PendingEdit::Save;
    if (box.clickedButton() == discardButton) return PendingEdit::Discard;
    return PendingEdit::Stay;
}

}  // namespace tb
