/*
 * Finds a table's columns by name or by type and builds the SQL that creates the table. require
 * and quoted throw DbError Misuse for a name the definition lacks, so only defined names are
 * quoted into SQL.
 */
#include "storage/TableDef.h"

#include "storage/DbError.h"

namespace tb {

// Scans in column order and returns the first exact, case-sensitive match.
int TableDef::indexOf(const QString& column) const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].name == column) return int(i);
    return -1;
}

int TableDef::require(const QString& column) const {
    const int i = indexOf(column);
    if (i < 0)
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("no such column: %1.%2").arg(m_name, column));
    return i;
}

int TableDef::idColumn() const {
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].type == ColType::Id) return int(i);
    return -1;
}

QStringList TableDef::names() const {
    QStringList out;
    for (const auto& c : m_columns) out << c.name;
    return out;
}

QString TableDef::quoted(const QString& column) const {
    require(column);
    return QLatin1Char('"') + column + QLatin1Char('"');
}

// Maps each type to a storage type; for a table "T" with ID as Id and NAME as Text it gives CREATE
// TABLE "T" ("ID" INTEGER PRIMARY KEY, "NAME" TEXT).
QString TableDef::createSql() const {
    QStringList cols;
    for (const auto& c : m_columns) {
        QString type;
        switch (c.type) {
        case ColType::Id:
            type = QStringLiteral("INTEGER PRIMARY KEY");
            break;
        case ColType::Text:
        case ColType::LongText:
        case ColType::DateTime:
            type = QStringLiteral("TEXT");
            break;
        case ColType::Integer:
        case ColType::Boolean:
            type = QStringLiteral("INTEGER");
            break;
        case ColType::Number:
            type = QStringLiteral("REAL");
            break;
        case ColType::Blob:
            type = QStringLiteral("BLOB");
            break;
        }
        cols << QStringLiteral("\"%1\" %2").arg(c.name, type);
    }
    return QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(m_name, cols.join(QStringLiteral(", ")));
}

}  // namespace tb
