// The row numbers of a view (a table's rows under a filter, in an order), read by index seeks from either
// end or from any row of it, so that what a read costs follows the rows it returns, not the rows in view.
#pragma once

#include "storage/Database.h"
#include "storage/Filter.h"
#include "storage/TableDef.h"

#include <QVariant>
#include <optional>
#include <vector>

namespace tb {

class ViewKeys final {
public:
    // A row's place in the order: its values of the order's columns (its row number breaks ties).
    using Key = std::vector<QVariant>;

    // Checks every name against the table's definition (DbError Misuse) before anything is read.
    ViewKeys(Database& db, const TableDef& table, const Filter& filter, std::vector<int> orderColumns);

    const QString& where() const { return m_where; }  // empty for no filter
    const QVariantList& whereParams() const { return m_params; }
    const std::vector<int>& orderColumns() const { return m_order; }

    std::vector<qint64> all() const;
    // The first or last `rows` rows, in order.
    std::vector<qint64> head(int rows) const;
    std::vector<qint64> tail(int rows) const;
    // Up to `rows` rows after the place (key, row number), in order; before it, the nearest first.
    std::vector<qint64> after(const Key& key, qint64 rowId, int rows) const;
    std::vector<qint64> before(const Key& key, qint64 rowId, int rows) const;

    // The key of a row taken from its stored values (every column of the table, in order).
    Key keyOfRow(const std::vector<QVariant>& row) const;
    // The key of a row read afresh; none when the row is not in view (deleted, or no longer passing the filter).
    std::optional<Key> keyOf(qint64 rowId) const;

    // The first row in order whose column's text begins with `prefix` (letter case respected); 0 for none.
    // One seek when the column leads the order after the columns the filter fixes (the windows' searches).
    qint64 firstWithPrefix(int column, const QString& prefix) const;

private:
    std::vector<qint64> read(const QStringList& conditions, const QVariantList& params, bool descending,
                             int limit) const;
    // True when an equality of the filter holds the order's column at `level` to `value`.
    bool heldByFilter(int level, const QVariant& value) const;
    // Conditions "every order column before `level` equals the key's value".
    void samePrefix(const Key& key, int level, QStringList& conditions, QVariantList& params) const;
    // The parts of a read from a place (after it, or `backwards` before it), nearest first: for each level
    // the filter does not hold, `part(level, conditions, params, take)` gets the same-prefix conditions and
    // adds its range through `take`, which reads up to the rows still wanted and says whether more are.
    template <typename Part>
    std::vector<qint64> walk(const Key& key, int rows, bool backwards, Part part) const;
    QString column(int orderIndex) const;

    Database* m_db;
    const TableDef* m_table;
    Filter m_filter;
    QString m_where;
    QVariantList m_params;
    std::vector<int> m_order;
};

}  // namespace tb
