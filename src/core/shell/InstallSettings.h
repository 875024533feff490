// Settings of the installation rather than of a user: storage profile, quote host, network exchange.
#pragma once

#include "core/shell/AppState.h"

#include <QString>
#include <QUrl>

namespace tb {

// Kept in ROOTPATH/Tallybrook.ini and written with the defaults when missing (a read-only data folder
// simply runs on the defaults). Keys missing from an older file are added with their defaults, so a
// user always finds every setting there to edit.
struct InstallSettings {
    Profile profile = Profile::Desktop;
    // The quote pages' server. Only "https" and "http" are accepted; port 0 means the scheme's own.
    QString quoteScheme = QStringLiteral("https");
    QString quoteHost = QStringLiteral("www.google.com");
    quint16 quotePort = 0;
    // How long one quote page may take in all before it counts as not answered.
    int quoteTimeoutSeconds = 20;
    // Both copies of the program must know the same secret to exchange a database; it is never sent. Each
    // installation makes its own at random (a secret every copy shared would let any copy pair); the user
    // gives the other computer the same one.
    QString pairingSecret;
    quint16 exchangePort = 45454;
    // Where discovery announcements go; tests point it at the loopback address.
    QString discoveryAddress = QStringLiteral("255.255.255.255");

    static InstallSettings load(const QString& rootPath);
    // A new random secret: 128 bits as 32 hexadecimal digits.
    static QString newPairingSecret();
    bool save(const QString& rootPath) const;

    // Scheme, host and port of the quote server as one address with an empty path.
    QUrl quoteServer() const;
};

}  // namespace tb
