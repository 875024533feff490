// Lockwright's window: pick a database file and add, change or remove its password.
#pragma once

#include <QDialog>
#include <functional>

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

    // Shows a message; tests replace it to read the texts.
    std::function<void(const QString&)> showMessage;

public slots:
    void OKBtnClick();
    void HelpBtnClick();
    void Text1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The help window: six lines and OK.
class TLockwrightHelp1 final : public QDialog {
    Q_OBJECT
public:
    explicit TLockwrightHelp1(QWidget* parent = nullptr);
};

}  // namespace tb
