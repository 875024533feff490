// The keys and proofs of the database exchange between two copies of the program. Both copies know the
// pairing secret the users typed; it never travels. Each side proves it by a keyed hash (HMAC-SHA-256) of
// random challenges under a key stretched from the secret (Argon2id), so a proof overheard is no use
// against other challenges and the secret cannot be tried cheaply from it. The file then travels inside an
// authenticated stream (XChaCha20-Poly1305) under a key drawn from the pairing key and both challenges.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace tb {

namespace exchange {

inline constexpr int kChallengeBytes = 32;
inline constexpr int kKeyBytes = 32;
inline constexpr int kProofBytes = 32;
// A pairing secret shorter than this is refused: it could be guessed.
inline constexpr int kSecretMinimum = 8;

inline const QString kSecretTooShort =
    QStringLiteral("Enter a Pairing Secret of at least 8 characters, the same on both computers.");

// The pairing key of a secret; nothing (with kSecretTooShort) for a secret too short. Slow on purpose.
std::optional<QByteArray> pairingKey(const QString& secret);
// kChallengeBytes random bytes.
QByteArray challenge();
// The proof of `role` ("here", "prove", ...) over the parts, under the pairing key.
QByteArray proof(const QByteArray& key, const char* role, const QByteArray& a, const QByteArray& b = {},
                 const QByteArray& c = {});
// Whether `given` is that proof (compared in constant time).
bool proves(const QByteArray& given, const QByteArray& key, const char* role, const QByteArray& a, const QByteArray& b = {},
            const QByteArray& c = {});
// The stream key of one transfer.
QByteArray streamKey(const QByteArray& key, const QByteArray& senderChallenge, const QByteArray& receiverChallenge);

}  // namespace exchange

}  // namespace tb
