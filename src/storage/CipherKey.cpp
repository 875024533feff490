/*
 * Builds the keys handed to the cipher engine: the password as UTF-8 bytes, or a raw 32-byte key
 * derived from it with PBKDF2-HMAC-SHA512, so the engine skips its own slow derivation.
 * deriveForFile takes the salt from the file's first 16 bytes and leaves m_salt empty. forNewFile
 * draws a fresh salt and keeps it, so engineKey hands over both the key and the salt. Password
 * copies are wiped after use, and the destructor wipes the secret when no copy still shares it.
 */
#include "storage/CipherKey.h"

#include "storage/DbError.h"

#include <QFile>
#include <sodium.h>

#include <cstring>

namespace tb {

CipherKey CipherKey::passphrase(const QString& password) {
    CipherKey k;
    k.m_kind = Kind::Passphrase;
    k.m_secret = password.toUtf8();
    return k;
}

CipherKey CipherKey::raw(const QByteArray& key32) {
    CipherKey k;
    k.m_kind = Kind::Raw;
    k.m_secret = key32;
    return k;
}

// data() would detach a shared array and wipe only the fresh copy, so the wipe happens only when
// no other CipherKey shares the bytes.
CipherKey::~CipherKey() {
    // Wipe the secret when this object is the last holder of the bytes.
    if (!m_secret.isEmpty() && m_secret.isDetached()) sodium_memzero(m_secret.data(), size_t(m_secret.size()));
}

QByteArray CipherKey::engineKey() const {
    // A 32-byte key with a 16-byte salt gives x' followed by 64 and then 32 hex digits and a
    // closing quote, 99 bytes in all; with no salt it is 67 bytes.
    if (m_kind == Kind::Raw) return QByteArray("x'") + m_secret.toHex() + m_salt.toHex() + "'";
    return m_secret;
}

CipherKey CipherKey::forNewFile(const QString& password) {
    if (sodium_init() < 0) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("crypto library failed"));
    QByteArray salt(16, '\0');
    randombytes_buf(salt.data(), size_t(salt.size()));
    QByteArray pw = password.toUtf8();
    CipherKey k = raw(derive(pw, salt));
    sodium_memzero(pw.data(), size_t(pw.size()));
    k.m_salt = salt;
    return k;
}

QByteArray CipherKey::derive(const QByteArray& password, const QByteArray& salt16) {
    // PBKDF2 with HMAC-SHA512, one 64-byte block, of which the engine uses the first 32 bytes.
    if (sodium_init() < 0) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("crypto library failed"));
    crypto_auth_hmacsha512_state keyed;
    crypto_auth_hmacsha512_init(&keyed, reinterpret_cast<const unsigned char*>(password.constData()),
                                size_t(password.size()));
    unsigned char u[crypto_auth_hmacsha512_BYTES];
    unsigned char t[crypto_auth_hmacsha512_BYTES];
    {
        crypto_auth_hmacsha512_state st = keyed;
        crypto_auth_hmacsha512_update(&st, reinterpret_cast<const unsigned char*>(salt16.constData()),
                                      size_t(salt16.size()));
        // The big-endian block number 1 is appended to the salt; one block is enough because its
        // 64 bytes cover the 32 that are used.
        const unsigned char blockIndex[4] = {0, 0, 0, 1};
        crypto_auth_hmacsha512_update(&st, blockIndex, 4);
        crypto_auth_hmacsha512_final(&st, u);
    }
    std::memcpy(t, u, sizeof t);
    // With 256000 iterations, the HMAC above is U1 and this loop adds U2 through U256000, which is
    // 255999 more HMAC calls, each XORed into t.
    for (int i = 1; i < kCipherKdfIterations; ++i) {
        crypto_auth_hmacsha512_state st = keyed;  // the keyed pads are reused, not recomputed
        crypto_auth_hmacsha512_update(&st, u, sizeof u);
        crypto_auth_hmacsha512_final(&st, u);
        for (size_t j = 0; j < sizeof t; ++j) t[j] ^= u[j];
    }
    QByteArray out(reinterpret_cast<const char*>(t), 32);
    sodium_memzero(t, sizeof t);
    sodium_memzero(u, sizeof u);
    sodium_memzero(&keyed, sizeof keyed);
    return out;
}

CipherKey CipherKey::deriveForFile(const QString& path, const QString& password) {
    QFile f(path);
    if (!f.exists()) throw DbError(DbError::Kind::NotFound, 0, QStringLiteral("unable to open database file"));
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("unable to open database file"));
    const QByteArray salt = f.read(16);
    // Every encrypted file starts with its salt; one too short to hold it has lost its content.
    if (salt.size() != 16) throw DbError(DbError::Kind::Damaged, 26, kDamagedFile);
    QByteArray pw = password.toUtf8();
    CipherKey k = raw(derive(pw, salt));
    sodium_memzero(pw.data(), size_t(pw.size()));
    return k;
}

}  // namespace tb
