// The key that opens an encrypted database file: none, the user's password, or the raw key derived from it once.
#pragma once

#include <QByteArray>
#include <QString>

namespace tb {

class CipherKey final {
public:
    enum class Kind { None, Passphrase, Raw };

    CipherKey() = default;
    static CipherKey none() { return {}; }
    static CipherKey passphrase(const QString& password);
    // A raw 32-byte key; the file's own salt is used with it.
    static CipherKey raw(const QByteArray& key32);

    // Derives the raw key for an existing encrypted file exactly as the engine would from the password
    // (PBKDF2-HMAC-SHA512 over the salt in the file's first 16 bytes), so that every later connection of
    // the sign-on skips the slow derivation. Throws DbError when the file cannot be read.
    static CipherKey deriveForFile(const QString& path, const QString& password);
    // The same derivation for a given salt (exposed for tests and for new files).
    static QByteArray derive(const QByteArray& password, const QByteArray& salt16);
    // The key of a file about to be written: a fresh random salt and the key derived from the password with
    // it, both handed to the engine, so the file is keyed with one derivation and later opens with the
    // password as usual.
    static CipherKey forNewFile(const QString& password);

    CipherKey(const CipherKey& other) = default;
    CipherKey& operator=(const CipherKey& other) = default;
    CipherKey(CipherKey&& other) noexcept = default;
    CipherKey& operator=(CipherKey&& other) noexcept = default;
    ~CipherKey();

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    // The bytes handed to the engine's key call: the UTF-8 password, or x'<hex>' for a raw key.
    QByteArray engineKey() const;

private:
    Kind m_kind = Kind::None;
    QByteArray m_secret;
    QByteArray m_salt;  // empty: the file's own salt
};

// Iteration count of the engine's default key derivation (SQLCipher 4).
inline constexpr int kCipherKdfIterations = 256000;

}  // namespace tb
