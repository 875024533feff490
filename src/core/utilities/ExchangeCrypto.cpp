/*
 * Wraps libsodium for the database exchange. It stretches the typed secret into a pairing key with
 * Argon2id and a fixed salt, draws random challenges, and makes HMAC-SHA-256 proofs over a role
 * and up to three length-prefixed parts. A keyed BLAKE2b hash of both challenges gives the stream
 * key. Every entry point calls ready() first, so no caller has to set up the library.
 */
#include "core/utilities/ExchangeCrypto.h"

#include <sodium.h>

#include <stdexcept>

namespace tb::exchange {

namespace {

void ready() {
    // sodium_init returns 0 the first time and 1 once it has already run; only a negative result
    // is a failure, so calling it on every entry costs nothing.
    if (sodium_init() < 0) throw std::runtime_error("crypto library failed");
}

// A length-prefixed part, so that no two different lists of parts hash alike.
void absorb(crypto_auth_hmacsha256_state& st, const QByteArray& part) {
    const quint32 n = quint32(part.size());
    // The length goes first as four big-endian bytes: "ab" is absorbed as 00 00 00 02 'a' 'b'. So
    // the parts ("ab", "c") and ("a", "bc") never give the same proof.
    const unsigned char length[4] = {uchar(n >> 24), uchar(n >> 16), uchar(n >> 8), uchar(n)};
    crypto_auth_hmacsha256_update(&st, length, sizeof length);
    crypto_auth_hmacsha256_update(&st, reinterpret_cast<const unsigned char*>(part.constData()), size_t(part.size()));
}

}  // namespace

std::optional<QByteArray> pairingKey(const QString& secret) {
    ready();
    QByteArray utf8 = secret.toUtf8();
    // The minimum counts QString characters (UTF-16 units), not UTF-8 bytes.
    if (secret.size() < kSecretMinimum) return std::nullopt;
    // A fixed salt: every copy must reach the same key from the same secret.
    static const unsigned char salt[crypto_pwhash_SALTBYTES] = {'T', 'a', 'l', 'l', 'y', 'b', 'r', 'o',
                                                                'o', 'k', '-', 'p', 'a', 'i', 'r', '1'};
    QByteArray key(kKeyBytes, '\0');
    // The interactive limits keep one derivation bearable for a user who waits on it. A nonzero
    // result is reported as lack of memory.
    const int failed = crypto_pwhash(reinterpret_cast<unsigned char*>(key.data()), size_t(key.size()), utf8.constData(),
                                     size_t(utf8.size()), salt, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                     crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13);
    sodium_memzero(utf8.data(), size_t(utf8.size()));
    if (failed != 0) throw std::runtime_error("out of memory deriving the pairing key");
    return key;
}

QByteArray challenge() {
    ready();
    QByteArray c(kChallengeBytes, '\0');
    randombytes_buf(c.data(), size_t(c.size()));
    return c;
}

QByteArray proof(const QByteArray& key, const char* role, const QByteArray& a, const QByteArray& b, const QByteArray& c) {
    ready();
    crypto_auth_hmacsha256_state st;
    crypto_auth_hmacsha256_init(&st, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()));
    absorb(st, QByteArray(role));
    absorb(st, a);
    absorb(st, b);
    absorb(st, c);
    QByteArray out(kProofBytes, '\0');
    crypto_auth_hmacsha256_final(&st, reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

bool proves(const QByteArray& given, const QByteArray& key, const char* role, const QByteArray& a, const QByteArray& b,
            const QByteArray& c) {
    const QByteArray expected = proof(key, role, a, b, c);
    // The sizes are compared first because sodium_memcmp compares a fixed count of bytes, and it
    // needs both buffers to be that long.
    return given.size() == expected.size() && sodium_memcmp(given.constData(), expected.constData(), size_t(given.size())) == 0;
}

QByteArray streamKey(const QByteArray& key, const QByteArray& senderChallenge, const QByteArray& receiverChallenge) {
    ready();
    QByteArray out(crypto_secretstream_xchacha20poly1305_KEYBYTES, '\0');
    crypto_generichash_state st;
    // The pairing key keys the hash. Its output length is the size of a secretstream key, so the
    // result can go straight into init_push or init_pull.
    crypto_generichash_init(&st, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), size_t(out.size()));
    const QByteArray label("tallybrook-stream");
    // The order is label, sender's challenge, receiver's challenge. Both ends pass the sender's
    // challenge first, so they reach the same key.
    for (const QByteArray* part : {&label, &senderChallenge, &receiverChallenge})
        crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(part->constData()), size_t(part->size()));
    crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    return out;
}

}  // namespace tb::exchange
