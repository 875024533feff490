// A prepared statement: bind values by position, step through the result, read typed columns.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace tb {

class Statement final {
public:
    Statement(sqlite3* db, const QString& sql);
    Statement(Statement&&) noexcept = default;
    Statement& operator=(Statement&&) noexcept = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as the engine does.
    Statement& bind(int index, const QVariant& value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bindNull(int index);
    Statement& bindAll(const QVariantList& values);  // binds 1..n

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    bool isNull(int i) const;
    QVariant value(int i) const;  // typed by the stored value: qint64, double, QString, QByteArray or null
    qint64 int64(int i) const;
    double real(int i) const;
    QString text(int i) const;

private:
    struct Finalizer {
        void operator()(sqlite3_stmt* s) const;
    };
    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite3_stmt, Finalizer> m_stmt;
};

}  // namespace tb
