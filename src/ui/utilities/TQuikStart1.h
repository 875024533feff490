// Getting Started: a short guide for a new user, read a page at a time with Back and Next.
#pragma once

#include "core/utilities/QuikStart.h"

#include <QWidget>

class QAction;
class QLabel;
class QTextEdit;
class QToolBar;

namespace tb {

// A small tool window that stays over the others: "Back", "Next" and "Close" on its tool bar, where the
// page number stands too, and the page in a read-only text area. The paging is QuikStart's: Back is
// enabled only when there is a page before, Next only when there is one after. Each show starts again on
// page 1.
class TQuikStart1 final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 710;
    static constexpr int kHeight = 418;

    explicit TQuikStart1(QWidget* parent = nullptr);

    int page() const { return m_quikStart.page(); }
    QAction* backAction() const { return m_back; }
    QAction* nextAction() const { return m_next; }
    QAction* closeAction() const { return m_close; }
    QTextEdit* textArea() const { return m_text; }
    QLabel* pageLabel() const { return m_pageLabel; }

public slots:
    void goBack();
    void goNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showPage(const QString& text);

    QuikStart m_quikStart;
    QToolBar* m_toolBar;
    QAction* m_back;
    QAction* m_next;
    QAction* m_close;
    QLabel* m_pageLabel;
    QTextEdit* m_text;
};

}  // namespace tb
