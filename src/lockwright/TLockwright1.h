// Lockwright's window: pick a database file and add, change or remove its password.
#pragma once

#include "core/shell/Asker.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;

namespace tb {

class TLockwright1 final : public QDialog {
    Q_OBJECT
public:
    explicit TLockwright1(const QString& startPath, QWidget* parent = nullptr);

    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QLineEdit* Text5;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;

    // Shows the messages and asks the questions, in boxes titled like the window's messages; tests set
    // their own to read the texts and answer.
    void setAsker(Asker* asker) { m_ask = asker; }

public slots:
    void OKBtnClick();
    void HelpBtnClick();
    void Text1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Asker> m_boxes;
    Asker* m_ask;
};

// The help window: six lines and OK.
class TLockwrightHelp1 final : public QDialog {
    Q_OBJECT
public:
    explicit TLockwrightHelp1(QWidget* parent = nullptr);
};

}  // namespace tb
