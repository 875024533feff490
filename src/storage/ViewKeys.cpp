#include "storage/ViewKeys.h"

#include "storage/StoredValue.h"

#include <algorithm>

namespace tb {

namespace {
bool isNullValue(const QVariant& v) { return !v.isValid() || v.isNull(); }
}  // namespace

ViewKeys::ViewKeys(Database& db, const TableDef& table, const Filter& filter, std::vector<int> orderColumns)
    : m_db(&db), m_table(&table), m_filter(filter), m_order(std::move(orderColumns)) {
    m_where = whereClause(table, filter, m_params);
}

QString ViewKeys::column(int orderIndex) const {
    return QLatin1Char('"') + m_table->columns()[size_t(m_order[size_t(orderIndex)])].name + QLatin1Char('"');
}

std::vector<qint64> ViewKeys::read(const QStringList& conditions, const QVariantList& params, bool descending,
                                   int limit) const {
    QStringList where;
    if (!m_where.isEmpty()) where << m_where;
    where << conditions;
    QString sql = QStringLiteral("SELECT rowid FROM \"%1\"").arg(m_table->name());
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" ORDER BY ") + orderClause(*m_table, m_order, descending);
    QVariantList all = m_params;
    all << params;
    if (limit >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        all << qint64(limit);
    }
    Statement st = m_db->prepare(sql);
    st.bindAll(all);
    std::vector<qint64> ids;
    if (limit > 0) ids.reserve(size_t(std::min(limit, 1 << 16)));
    while (st.step()) ids.push_back(st.int64(0));
    return ids;
}

std::vector<qint64> ViewKeys::all() const { return read({}, {}, false, -1); }

std::vector<qint64> ViewKeys::head(int rows) const { return read({}, {}, false, std::max(0, rows)); }

std::vector<qint64> ViewKeys::tail(int rows) const {
    std::vector<qint64> ids = read({}, {}, true, std::max(0, rows));
    std::reverse(ids.begin(), ids.end());
    return ids;
}

bool ViewKeys::heldByFilter(int level, const QVariant& value) const {
    const int c = m_order[size_t(level)];
    return std::any_of(m_filter.begin(), m_filter.end(), [&](const FilterTerm& t) {
        return t.op == FilterOp::Eq && m_table->indexOf(t.column) == c && compareStored(t.value, value) == 0;
    });
}

void ViewKeys::samePrefix(const Key& key, int level, QStringList& conditions, QVariantList& params) const {
    for (int i = 0; i < level; ++i) {
        if (isNullValue(key[size_t(i)])) {
            conditions << column(i) + QStringLiteral(" IS NULL");
        } else {
            conditions << column(i) + QStringLiteral(" = ?");
            params << key[size_t(i)];
        }
    }
}

// The rows after a place are, in order: those equal on every order column with a higher row number, then
// for each column from the last to the first, those equal on the columns before it and greater on it; the
// rows before it are the mirror of that. Each part is an equality on a prefix of the order and a range on the next column: one index seek, and
// the parts follow each other in the order, so they are read one after the other until enough came.
// Null sorts first: nothing is below it, and everything not null is above it. A column the filter holds to
// the key's value (the user column) has no rows above or below it in view: its part is skipped, which also
// spares the engine a walk through every row of the user that a contradiction it cannot see would cost.
template <typename Part>
std::vector<qint64> ViewKeys::walk(const Key& key, int rows, bool backwards, Part part) const {
    std::vector<qint64> out;
    // Reads the rows of one part, as many as are still wanted; true while more are wanted.
    const auto take = [&](const QStringList& conditions, const QVariantList& params) {
        const std::vector<qint64> found = read(conditions, params, backwards, rows - int(out.size()));
        out.insert(out.end(), found.begin(), found.end());
        return int(out.size()) < rows;
    };
    const int levels = int(m_order.size());
    for (int level = levels; level >= 0 && int(out.size()) < rows; --level) {
        if (level < levels && heldByFilter(level, key[size_t(level)])) continue;
        QStringList conditions;
        QVariantList params;
        samePrefix(key, level, conditions, params);
        part(level, conditions, params, take);
    }
    return out;
}

std::vector<qint64> ViewKeys::after(const Key& key, qint64 rowId, int rows) const {
    const int levels = int(m_order.size());
    return walk(key, rows, false, [&](int level, QStringList& conditions, QVariantList& params, const auto& take) {
        if (level == levels)
            take(conditions << QStringLiteral("rowid > ?"), params << rowId);
        else if (isNullValue(key[size_t(level)]))
            take(conditions << column(level) + QStringLiteral(" IS NOT NULL"), params);
        else
            take(conditions << column(level) + QStringLiteral(" > ?"), params << key[size_t(level)]);
    });
}

std::vector<qint64> ViewKeys::before(const Key& key, qint64 rowId, int rows) const {
    const int levels = int(m_order.size());
    return walk(key, rows, true, [&](int level, QStringList& conditions, QVariantList& params, const auto& take) {
        if (level == levels) {
            take(conditions << QStringLiteral("rowid < ?"), params << rowId);
            return;
        }
        if (isNullValue(key[size_t(level)])) return;  // nothing sorts below null
        // Below a value: the smaller values, nearest first, then the nulls.
        if (take(QStringList(conditions) << column(level) + QStringLiteral(" < ?"),
                 QVariantList(params) << key[size_t(level)]))
            take(conditions << column(level) + QStringLiteral(" IS NULL"), params);
    });
}

ViewKeys::Key ViewKeys::keyOfRow(const std::vector<QVariant>& row) const {
    Key key;
    key.reserve(m_order.size());
    for (int c : m_order) key.push_back(c >= 0 && c < int(row.size()) ? row[size_t(c)] : QVariant());
    return key;
}

std::optional<ViewKeys::Key> ViewKeys::keyOf(qint64 rowId) const {
    QStringList cols{QStringLiteral("rowid")};
    for (int i = 0; i < int(m_order.size()); ++i) cols << column(i);
    QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(cols.join(QStringLiteral(", ")), m_table->name());
    if (!m_where.isEmpty()) sql += QStringLiteral(" AND ") + m_where;
    QVariantList params{rowId};
    params << m_params;
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    if (!st.step()) return std::nullopt;
    Key key;
    key.reserve(m_order.size());
    for (int i = 0; i < int(m_order.size()); ++i) key.push_back(st.value(i + 1));
    return key;
}

qint64 ViewKeys::firstWithPrefix(int col, const QString& prefix) const {
    const QString name = QLatin1Char('"') + m_table->columns()[size_t(col)].name + QLatin1Char('"');
    // The first order column the filter does not hold to one value: rows beginning with the prefix follow
    // each other in it, from the first value not below the prefix on.
    int leading = -1;
    for (int c : m_order) {
        const bool fixed = std::any_of(m_filter.begin(), m_filter.end(), [&](const FilterTerm& t) {
            return t.op == FilterOp::Eq && m_table->indexOf(t.column) == c;
        });
        if (!fixed) {
            leading = c;
            break;
        }
    }
    QStringList conditions{name + QStringLiteral(" >= ?")};
    QVariantList params{prefix};
    if (leading != col) {
        // Anywhere in the order: compare the first characters of every candidate.
        conditions << QStringLiteral("substr(%1, 1, length(?)) = ?").arg(name);
        params << prefix << prefix;
    }
    const std::vector<qint64> first = read(conditions, params, false, 1);
    if (first.empty()) return 0;
    if (leading != col) return first.front();
    const QVariant value = m_db->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE rowid = ?").arg(name, m_table->name()),
                                        {first.front()});
    return value.toString().startsWith(prefix, Qt::CaseSensitive) ? first.front() : 0;
}

}  // namespace tb
