/*
 * Builds the Getting Started tool window: a tool bar with Back, Next, Close and a page label over
 * a read-only text area, with all paging left to the QuikStart member. Back and Next ask QuikStart
 * for the neighbouring page and redraw only when it reports a change. A show that the program
 * makes, not the window system, asks it for the starting page. showPage lays out each page centred
 * in normal weight with its first line bold, then sets the buttons' enabled state and the page
 * label from QuikStart.
 */
#include "ui/utilities/TQuikStart1.h"

#include <QAction>
#include <QLabel>
#include <QShowEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

// Qt::Tool makes a small tool window; WindowStaysOnTopHint keeps it above the application's other
// windows.
TQuikStart1::TQuikStart1(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("QuikStart1"));
    setWindowTitle(QStringLiteral("Getting Started"));

    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_back = m_toolBar->addAction(QStringLiteral("Back"));
    m_back->setToolTip(QStringLiteral("Go Back one Record"));
    m_next = m_toolBar->addAction(QStringLiteral("Next"));
    m_next->setToolTip(QStringLiteral("Go Forward one Record"));
    m_toolBar->addSeparator();
    m_close = m_toolBar->addAction(QStringLiteral("Close"));
    // The expanding spacer pushes the page label to the tool bar's right-hand end.
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_pageLabel = new QLabel(m_toolBar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setContentsMargins(0, 0, 8, 0);
    m_toolBar->addWidget(m_pageLabel);
    connect(m_back, &QAction::triggered, this, &TQuikStart1::goBack);
    connect(m_next, &QAction::triggered, this, &TQuikStart1::goNext);
    connect(m_close, &QAction::triggered, this, &QWidget::close);

    m_text = new QTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    QFont f = m_text->font();
    // In pixels like the window's own size, so a page's lines keep to the window's width.
    f.setPixelSize(16);
    m_text->setFont(f);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_text, 1);

    // 710 by 418 pixels, the width the 16-pixel font is measured against.
    resize(kWidth, kHeight);
}

// redraw stays false unless back() sets it; then the returned text is dropped and the page shown
// stays as it is.
void TQuikStart1::goBack() {
    bool redraw = false;
    const QString text = m_quikStart.back(&redraw);
    if (redraw) showPage(text);
}

void TQuikStart1::goNext() {
    bool redraw = false;
    const QString text = m_quikStart.next(&redraw);
    if (redraw) showPage(text);
}

void TQuikStart1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Back from the task bar the reader keeps his page; a new show starts from the beginning.
    if (event->spontaneous()) return;
    showPage(m_quikStart.show());
}

// Order matters: the plain text first, then centring and normal weight over the whole document,
// and bold last, so the bold is not undone.
void TQuikStart1::showPage(const QString& text) {
    m_text->setPlainText(text);
    QTextCursor all(m_text->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    // The text takes the format the cursor last had: the page before's heading. Only the first line is.
    QTextCharFormat plain;
    plain.setFontWeight(QFont::Normal);
    all.mergeCharFormat(plain);
    // The first line is the page's heading.
    QTextCursor heading(m_text->document()->firstBlock());
    heading.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    heading.mergeCharFormat(bold);
    // The formatting used separate cursors; this puts the view back at the top of the page.
    m_text->moveCursor(QTextCursor::Start);
    m_back->setEnabled(m_quikStart.canGoBack());
    m_next->setEnabled(m_quikStart.canGoNext());
    // For example, page() 3 with pageCount() 12 reads "Page 3 of 12".
    m_pageLabel->setText(QStringLiteral("Page %1 of %2").arg(m_quikStart.page()).arg(QuikStart::pageCount()));
}

}  // namespace tb
