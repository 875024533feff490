/*
 * Hashes the password kept in a Users row with libsodium and checks a typed password against the
 * stored value, which is either a hash or, in a row written before hashing, the password itself.
 * isPasswordHash tells the two apart by the hash prefix, and passwordForWrite uses it to hash a
 * plain value before a row is written.
 */
#include "core/shell/PasswordHash.h"

#include <sodium.h>

#include <stdexcept>

namespace tb {

namespace {
void initSodium() {
    // sodium_init answers 1 when the library has already started, so only a negative result is a
    // failure, and calling it before every hash or check costs nothing.
    if (sodium_init() < 0) throw std::runtime_error("crypto library failed to start");
}
}  // namespace

QString hashPassword(const QString& password) {
    initSodium();
    QByteArray pw = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, pw.constData(), (unsigned long long)pw.size(),
                                     crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // The UTF-8 copy of the password is wiped before the result is checked, so it is cleared on
    // failure too.
    sodium_memzero(pw.data(), size_t(pw.size()));
    if (rc != 0) throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QLatin1String("$argon2id$")); }

bool verifyPassword(const QString& stored, const QString& password) {
    initSodium();
    // A value without the prefix is a plain password, compared byte for byte once the lengths
    // match.
    if (!isPasswordHash(stored)) {
        const QByteArray a = stored.toUtf8(), b = password.toUtf8();
        return a.size() == b.size() && sodium_memcmp(a.constData(), b.constData(), size_t(a.size())) == 0;
    }
    const QByteArray h = stored.toLatin1();
    QByteArray pw = password.toUtf8();
    const bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), (unsigned long long)pw.size()) == 0;
    sodium_memzero(pw.data(), size_t(pw.size()));
    return ok;
}

}  // namespace tb

namespace tb {
QString passwordForWrite(const QString& stored) { return isPasswordHash(stored) ? stored : hashPassword(stored); }
}  // namespace tb
