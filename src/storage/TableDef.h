// How one table is described once for the whole program: its name, its columns in order and their types.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace tb {

enum class ColType {
    Id,        // automatic row number (the row key)
    Text,
    LongText,
    Integer,
    Number,    // money and other floating amounts
    Boolean,   // 0/1
    DateTime,  // ISO text "yyyy-MM-dd HH:mm:ss"
    Blob,
};

struct ColumnDef {
    QString name;
    ColType type;
};

class TableDef final {
public:
    TableDef() = default;
    TableDef(QString name, std::vector<ColumnDef> columns) : m_name(std::move(name)), m_columns(std::move(columns)) {}

    const QString& name() const { return m_name; }
    const std::vector<ColumnDef>& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    // Index of a column by exact name, or -1.
    int indexOf(const QString& column) const;
    bool has(const QString& column) const { return indexOf(column) >= 0; }
    // Index of a column; throws DbError(Misuse) for a name this table does not have, so that no name
    // from outside the definitions ever reaches the SQL text.
    int require(const QString& column) const;
    // The automatic-number column, or -1.
    int idColumn() const;
    // Column names in order, double-quoted for SQL, or the plain names.
    QStringList names() const;
    QString quoted(const QString& column) const;

    QString createSql() const;

private:
    QString m_name;
    std::vector<ColumnDef> m_columns;
};

struct IndexDef {
    QString table;
    QStringList columns;
    bool unique = false;
    QString name;  // given for indexes added by an upgrade, so the upgrade and a new file agree
};

}  // namespace tb
