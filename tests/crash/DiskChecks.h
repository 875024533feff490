// What the crash tests look at in a database file left behind by a killed process.
#pragma once

#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

namespace tbtest {

// The engine's own check of the file's structure: "ok" when whole.
inline QString integrityOf(tb::Database& db) {
    QStringList result;
    tb::Statement st = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    while (st.step()) result << st.text(0);
    return result.join(QLatin1Char('\n'));
}

// Every table's rows in order, as one digest: equal digests, equal content.
inline QByteArray contentDigest(tb::Database& db) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QStringList tables;
    {
        tb::Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        while (st.step()) tables << st.text(0);
    }
    for (const QString& name : std::as_const(tables)) {
        hash.addData(name.toUtf8());
        // The names come from the file's own catalogue, quoted as identifiers.
        tb::Statement st =
            db.prepare(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(QString(name).replace('"', "\"\"")));
        while (st.step())
            for (int c = 0; c < st.columnCount(); ++c) hash.addData(st.value(c).toString().toUtf8() + '\x1f');
    }
    return hash.result();
}

// The file's bytes, as one digest.
inline QByteArray fileDigest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&f);
    return hash.result();
}

inline bool opensWith(const QString& path, const tb::CipherKey& key) {
    try {
        tb::Database db = tb::Database::open(path, key, tb::Database::Mode::ReadOnly);
        return true;
    } catch (const tb::DbError&) {
        return false;
    }
}

}  // namespace tbtest
