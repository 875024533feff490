#include "core/shell/PagedRows.h"

#include "storage/DbError.h"

#include <algorithm>

namespace tb {

namespace {
// Pages held at most: a tall window shows well under a page, a quick scroll passes a few.
constexpr size_t kHeldPages = 8;
}  // namespace

PagedRows::PagedRows(std::vector<GridColumn> columns, qint64 count, ReadPage read, int pageSize)
    : m_columns(std::move(columns)), m_count(std::max<qint64>(0, count)), m_read(std::move(read)),
      m_pageSize(std::max(1, pageSize)) {}

const PagedRows::Row* PagedRows::row(qint64 index) {
    if (index < 0 || index >= m_count || !m_read) return nullptr;
    const qint64 page = index / m_pageSize;
    auto held = m_pages.find(page);
    if (held == m_pages.end()) {
        std::vector<Row> rows;
        try {
            rows = m_read(page * m_pageSize, m_pageSize);
        } catch (const DbError& e) {
            m_failure = e.message();
            return nullptr;
        }
        if (m_pages.size() >= kHeldPages && !m_recent.empty()) {
            m_pages.erase(m_recent.front());
            m_recent.erase(m_recent.begin());
        }
        held = m_pages.emplace(page, std::move(rows)).first;
        m_recent.push_back(page);
    }
    const qint64 at = index - page * m_pageSize;
    // Rows deleted elsewhere since the count: the list ends early, and the rest shows empty.
    return at < qint64(held->second.size()) ? &held->second[size_t(at)] : nullptr;
}

QString PagedRows::takeFailure() { return std::exchange(m_failure, QString()); }

}  // namespace tb
