// Getting Started: a short guide for a new user, shown a page at a time.
#pragma once

#include <QList>
#include <QStringList>

namespace tb {

// The guide has one page per step of getting started, in the order a new user takes them: welcome,
// signing on the first time, which tables to build first, where contacts come from, linking them, bank
// accounts, then transactions. Every page has something to read: Back stops at the first, Next at the last.
class QuikStart final {
public:
    QuikStart();

    // The pages, each a heading, a blank line and a few lines of text.
    static const QList<QStringList>& pages();
    static int pageCount();
    // The text of a page (1 to pageCount()), one line per line; empty for any other number.
    static QString pageText(int page);

    int page() const { return m_page; }
    bool canGoBack() const { return m_page > 1; }
    bool canGoNext() const { return m_page < pageCount(); }
    // On show: page 1.
    QString show();
    // "Next": the following page; on the last page nothing changes (empty result, no redraw).
    QString next(bool* redraw);
    // "Back": the page before; on the first page nothing changes (empty result, no redraw).
    QString back(bool* redraw);

private:
    int m_page = 1;
};

}  // namespace tb
