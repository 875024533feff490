/*
 * Wraps one SQLite prepared statement: the constructor compiles SQL against an open connection,
 * the bind calls fill parameters numbered from 1, step or exec runs it, and the column readers
 * read the row step stopped on. Every engine call that reports an error becomes a DbError carrying
 * the engine's code and message. The handle is owned by a unique_ptr whose deleter finalizes it,
 * so a move hands over ownership and destruction releases it. Bindings persist across runs until
 * reset clears them.
 */
#include "storage/Statement.h"

#include "storage/DbError.h"

#include <QDateTime>
#include <sqlite3.h>

namespace tb {

namespace {
// With a connection the message is its last error text; without one, only the generic text for the
// code is available.
[[noreturn]] void throwFor(sqlite3* db, int rc) {
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(DbError::kindOf(rc), rc, msg);
}
}  // namespace

void Statement::Finalizer::operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    // A null connection is refused up front as misuse instead of being handed to the engine.
    if (!db) throw DbError(DbError::Kind::Misuse, SQLITE_MISUSE, QStringLiteral("database is not open"));
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    // The byte length is passed explicitly, so the engine reads exactly the UTF-8 buffer; the tail
    // pointer is not asked for, so only the first statement in sql is compiled.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &raw, nullptr);
    if (rc != SQLITE_OK) {
        // Finalizing a null handle does nothing, so this is correct whether or not the failed
        // prepare left a handle in raw.
        sqlite3_finalize(raw);
        throwFor(db, rc);
    }
    m_stmt.reset(raw);
}

Statement& Statement::bind(int index, const QVariant& value) {
    // Invalid and null variants both become SQL NULL.
    if (!value.isValid() || value.isNull()) return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every integer kind is bound through one 64-bit integer call.
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = value.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, needed because b is destroyed when
        // this case ends.
        const int rc = sqlite3_bind_blob64(m_stmt.get(), index, b.constData(), sqlite3_uint64(b.size()),
                                           SQLITE_TRANSIENT);
        if (rc != SQLITE_OK) throwFor(m_db, rc);
        return *this;
    }
    case QMetaType::QDateTime:
        // Dates and date-times are bound as text in the same form storedForm produces; a plain
        // date gets midnight appended.
        return bind(index, value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    case QMetaType::QDate:
        return bind(index, value.toDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    default:
        // Any other type is bound as its string conversion.
        return bind(index, value.toString());
    }
}

Statement& Statement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    // The length is in UTF-8 bytes, not QChars; the text is copied because utf8 is local.
    const int rc = sqlite3_bind_text64(m_stmt.get(), index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK) throwFor(m_db, rc);
    return *this;
}

Statement& Statement::bind(int index, qint64 value) {
    const int rc = sqlite3_bind_int64(m_stmt.get(), index, value);
    if (rc != SQLITE_OK) throwFor(m_db, rc);
    return *this;
}

Statement& Statement::bind(int index, double value) {
    const int rc = sqlite3_bind_double(m_stmt.get(), index, value);
    if (rc != SQLITE_OK) throwFor(m_db, rc);
    return *this;
}

Statement& Statement::bindNull(int index) {
    const int rc = sqlite3_bind_null(m_stmt.get(), index);
    if (rc != SQLITE_OK) throwFor(m_db, rc);
    return *this;
}

Statement& Statement::bindAll(const QVariantList& values) {
    // Parameter i+1 gets values[i]; parameters past the end of the list keep whatever was bound
    // before.
    for (int i = 0; i < values.size(); ++i) bind(i + 1, values[i]);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt.get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Resetting after an error lets the statement run again once the exception is handled; the
    // step's code, not the reset's, is reported.
    sqlite3_reset(m_stmt.get());
    throwFor(m_db, rc);
}

void Statement::exec() {
    // Any rows produced are stepped past and discarded.
    while (step()) {
    }
}

void Statement::reset() {
    // The statement is rewound to before its first row and every parameter goes back to NULL, so
    // the next run must bind again.
    sqlite3_reset(m_stmt.get());
    sqlite3_clear_bindings(m_stmt.get());
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt.get()); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt.get(), i)); }

bool Statement::isNull(int i) const { return sqlite3_column_type(m_stmt.get(), i) == SQLITE_NULL; }

QVariant Statement::value(int i) const {
    sqlite3_stmt* s = m_stmt.get();
    // The result follows the type stored in this row's cell, not the column's declared type, so
    // two rows of one column can give different variant types.
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(text(i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(s, i);
        // The length is read after the pointer, as the engine requires; an empty blob gives an
        // empty QByteArray.
        const int n = sqlite3_column_bytes(s, i);
        return QVariant(QByteArray(static_cast<const char*>(p), n));
    }
    default:
        // A NULL cell gives an invalid QVariant.
        return QVariant();
    }
}

qint64 Statement::int64(int i) const { return sqlite3_column_int64(m_stmt.get(), i); }

double Statement::real(int i) const { return sqlite3_column_double(m_stmt.get(), i); }

QString Statement::text(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt.get(), i));
    const int n = sqlite3_column_bytes(m_stmt.get(), i);
    // A null pointer, returned for a NULL cell, becomes a null QString.
    return p ? QString::fromUtf8(p, n) : QString();
}

}  // namespace tb
