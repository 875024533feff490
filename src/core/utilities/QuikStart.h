// Getting Started: a short guide for a new user, shown a page at a time.
#pragma once

#include <QStringList>

namespace tb {

class QuikStart final {
public:
    QuikStart();

    // The guide: 43 lines, the last seven empty.
    static const QStringList& lines();
    // The text of a page (1 to 10): its lines that exist, one per line.
    static QString pageText(int page);

    int page() const { return m_page; }
    // On show: page 1.
    QString show();
    // "Next": past page 9 the page number wraps to 1 without showing anything new (empty result).
    QString next(bool* redraw);
    // "Back": below page 2 it stays on page 1 (nothing new shown).
    QString back(bool* redraw);

private:
    int m_page = 1;
};

}  // namespace tb
