/*
 * Supplies the key for a contact file and opens the file through ContactFile. forFile returns no
 * key unless the path is the signed-on user's internal file in the desktop profile. In that case
 * it reads the stored key from the user's database, or draws a new one and stores it.
 * secureInternalFile and openContactFile both get their key through forFile.
 */
#include "core/contacts/ContactFileKey.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <sodium.h>

namespace tb {

namespace {

constexpr int kKeyBytes = 32;

bool samePath(const QString& a, const QString& b) {
    // Canonical paths resolve links but are empty for a file that does not exist; in that case the
    // cleaned absolute paths are compared instead.
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

}  // namespace

CipherKey ContactFileKey::forFile(AppState& state, const QString& path) {
    if (!state.desktop() || path.trimmed().isEmpty() || !samePath(path, state.internalContactFilePath()))
        return CipherKey::none();
    std::optional<Database> db = connectUserDatabase(state);
    if (!db)
        throw DbError(DbError::Kind::Generic, 0,
                      QStringLiteral("The user's database, which holds the key of this file, cannot be opened."));
    const QVariant stored = db->scalar(QStringLiteral("SELECT FKKEY FROM FileKeys WHERE FKUSER = ? AND FKFILE = ?"),
                                       {state.USER_ID, kFileName});
    if (stored.isValid() && !stored.isNull()) {
        const QByteArray key = stored.toByteArray();
        // A stored key whose length is not 32 bytes is treated as damaged and is not used.
        if (key.size() != kKeyBytes) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the contact file's key is damaged"));
        return CipherKey::raw(key);
    }
    const QFileInfo file(path);
    // When no key is stored, an existing non-empty file that is not plain is under a key that is
    // not kept, so a new key could not open it.
    if (file.exists() && file.size() > 0 && !ContactFile::isPlain(path))
        throw DbError(DbError::Kind::Generic, 0,
                      QStringLiteral("The file is encrypted with a key that this user's database does not hold "
                                     "(was the database restored from an older copy?). The file is left as it is."));
    QByteArray key(kKeyBytes, '\0');
    randombytes_buf(key.data(), size_t(key.size()));
    // Stored before any file is encrypted with it, so no file can ever be under a key that is not kept.
    db->run(QStringLiteral("INSERT INTO FileKeys (FKUSER, FKFILE, FKKEY, DateCreated) VALUES (?, ?, ?, ?)"),
            {state.USER_ID, kFileName, key, toStoredDateTime(QDateTime::currentDateTime())});
    CipherKey k = CipherKey::raw(key);
    // Wipes the local buffer once the CipherKey has been built.
    sodium_memzero(key.data(), size_t(key.size()));
    return k;
}

bool ContactFileKey::secureInternalFile(AppState& state) {
    if (!state.desktop()) return true;
    const QString path = state.internalContactFilePath();
    const QFileInfo file(path);
    // A missing, empty or already encrypted file needs no work and counts as success.
    if (!file.isFile() || file.size() == 0 || !ContactFile::isPlain(path)) return true;
    try {
        ContactFile::encrypt(path, forFile(state, path));
        return true;
    } catch (const DbError&) {
        return false;
    }
}

Outcome openContactFile(AppState& state, ContactFile& file, ContactFile::Missing missing) {
    const QString& path = state.INFOFILE_PATH;
    CipherKey key;
    try {
        key = ContactFileKey::forFile(state, path);
    } catch (const DbError& e) {
        file.close();
        // A failure to get the key is reported like an open failure, with the file left closed.
        return Outcome::refused(ContactFile::failureMessage(path, ContactFile::reasonFor(e)));
    }
    return file.open(path, missing, key);
}

}  // namespace tb
