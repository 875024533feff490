// Settings of the installation rather than of a user: storage profile, quote host, network exchange.
#pragma once

#include "core/shell/AppState.h"

#include <QString>

namespace tb {

// Kept in ROOTPATH/Tallybrook.ini and written with the defaults when missing (a read-only data folder
// simply runs on the defaults).
struct InstallSettings {
    Profile profile = Profile::Desktop;
    QString quoteHost = QStringLiteral("www.google.com");
    // Both copies of the program must know the same secret to exchange a database; it is never sent.
    QString pairingSecret = QStringLiteral("4711");
    quint16 exchangePort = 45454;
    // Where discovery announcements go; tests point it at the loopback address.
    QString discoveryAddress = QStringLiteral("255.255.255.255");

    static InstallSettings load(const QString& rootPath);
    bool save(const QString& rootPath) const;
};

}  // namespace tb
