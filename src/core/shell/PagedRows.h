// Rows a window shows from one query too long to hold at once (twenty years of expenses): counted once,
// then read a page at a time as the grid scrolls to them, and let go of again when far out of view.
#pragma once

#include "core/shell/GridColumn.h"

#include <QVariant>

#include <functional>
#include <map>
#include <vector>

namespace tb {

class PagedRows final {
public:
    using Row = std::vector<QVariant>;
    // Reads `count` rows from the `offset`-th on, in the list's order; may throw a storage error.
    using ReadPage = std::function<std::vector<Row>(qint64 offset, int count)>;

    PagedRows() = default;
    PagedRows(std::vector<GridColumn> columns, qint64 count, ReadPage read, int pageSize = 256);

    const std::vector<GridColumn>& columns() const { return m_columns; }
    qint64 count() const { return m_count; }
    // The row at `index` (its values in the order of the columns), read with its page when not held.
    // Nothing when the page cannot be read: the failure is kept, and told once, by whoever asks `failure`.
    const Row* row(qint64 index);
    // What went wrong reading a page, once: the next call answers empty until another page fails.
    QString takeFailure();
    // How many pages are held now (never more than a few screens' worth).
    size_t heldPages() const { return m_pages.size(); }

private:
    std::vector<GridColumn> m_columns;
    qint64 m_count = 0;
    ReadPage m_read;
    int m_pageSize = 256;
    std::map<qint64, std::vector<Row>> m_pages;
    std::vector<qint64> m_recent;  // page numbers, the most recently read last
    QString m_failure;
};

}  // namespace tb
