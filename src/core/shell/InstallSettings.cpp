#include "core/shell/InstallSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

namespace tb {

namespace {
QString iniOf(const QString& rootPath) { return rootPath + QStringLiteral("/Tallybrook.ini"); }

const QString kProfile = QStringLiteral("Storage/Profile");
const QString kQuoteScheme = QStringLiteral("Quotes/Scheme");
const QString kQuoteHost = QStringLiteral("Quotes/Host");
const QString kQuotePort = QStringLiteral("Quotes/Port");
const QString kQuoteTimeout = QStringLiteral("Quotes/TimeoutSeconds");
const QString kPairingSecret = QStringLiteral("Exchange/PairingSecret");
const QString kOldSharedSecret = QStringLiteral("4711");
const QString kExchangePort = QStringLiteral("Exchange/Port");
const QString kDiscovery = QStringLiteral("Exchange/DiscoveryAddress");

bool validPort(const QVariant& v, uint* out) {
    bool ok = false;
    const uint port = v.toUInt(&ok);
    if (!ok || port > 65535) return false;
    *out = port;
    return true;
}

// Reads the quote server's settings; anything unusable keeps its default. A host may also be written
// as a whole address ("https://quotes.example:8443"), as users tend to paste one.
void readQuoteServer(const QSettings& ini, InstallSettings& s) {
    QString scheme = ini.value(kQuoteScheme, s.quoteScheme).toString().trimmed().toLower();
    QString host = ini.value(kQuoteHost, s.quoteHost).toString().trimmed();
    uint port = s.quotePort;
    validPort(ini.value(kQuotePort, s.quotePort), &port);
    if (host.contains(QLatin1String("://"))) {
        const QUrl url(host, QUrl::StrictMode);
        if (url.isValid() && !url.host().isEmpty()) {
            scheme = url.scheme().toLower();
            host = url.host();
            if (url.port() > 0) port = uint(url.port());
        } else {
            host.clear();
        }
    }
    if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) s.quoteScheme = scheme;
    // A host name only: nothing that could carry a user, a path or a second address.
    QUrl probe;
    probe.setScheme(s.quoteScheme);
    probe.setHost(host, QUrl::StrictMode);
    if (!host.isEmpty() && probe.isValid() && !probe.host().isEmpty()) s.quoteHost = probe.host();
    s.quotePort = quint16(port);
    bool ok = false;
    const int timeout = ini.value(kQuoteTimeout, s.quoteTimeoutSeconds).toInt(&ok);
    if (ok && timeout > 0 && timeout <= 600) s.quoteTimeoutSeconds = timeout;
}
}  // namespace

QString InstallSettings::newPairingSecret() {
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    QByteArray bytes(reinterpret_cast<const char*>(words), sizeof words);
    return QString::fromLatin1(bytes.toHex());
}

InstallSettings InstallSettings::load(const QString& rootPath) {
    InstallSettings s;
    const QString path = iniOf(rootPath);
    if (!QFileInfo::exists(path)) {
        s.pairingSecret = newPairingSecret();
        s.save(rootPath);
        return s;
    }
    bool complete = true;
    {
        QSettings ini(path, QSettings::IniFormat);
        for (const QString& key : {kProfile, kQuoteScheme, kQuoteHost, kQuotePort, kQuoteTimeout, kPairingSecret,
                                   kExchangePort, kDiscovery})
            complete = complete && ini.contains(key);
        const QString profile = ini.value(kProfile, QStringLiteral("desktop")).toString();
        s.profile = profile.compare(QLatin1String("shared"), Qt::CaseInsensitive) == 0 ? Profile::SharedFile
                                                                                       : Profile::Desktop;
        readQuoteServer(ini, s);
        s.pairingSecret = ini.value(kPairingSecret).toString().trimmed();
        // No secret yet, or the one earlier versions wrote into every installation alike: a secret of this
        // installation's own replaces it (no copy has paired with it yet).
        if (s.pairingSecret.isEmpty() || s.pairingSecret == kOldSharedSecret) {
            s.pairingSecret = newPairingSecret();
            complete = false;
        }
        uint port = 0;
        if (validPort(ini.value(kExchangePort, s.exchangePort), &port) && port > 0) s.exchangePort = quint16(port);
        s.discoveryAddress = ini.value(kDiscovery, s.discoveryAddress).toString();
    }
    // An older file lacks the newer keys: add them, keeping every value it had.
    if (!complete) s.save(rootPath);
    return s;
}

bool InstallSettings::save(const QString& rootPath) const {
    QSettings ini(iniOf(rootPath), QSettings::IniFormat);
    ini.setValue(kProfile, profile == Profile::SharedFile ? QStringLiteral("shared") : QStringLiteral("desktop"));
    ini.setValue(kQuoteScheme, quoteScheme);
    ini.setValue(kQuoteHost, quoteHost);
    ini.setValue(kQuotePort, quotePort);
    ini.setValue(kQuoteTimeout, quoteTimeoutSeconds);
    ini.setValue(kPairingSecret, pairingSecret);
    ini.setValue(kExchangePort, exchangePort);
    ini.setValue(kDiscovery, discoveryAddress);
    ini.sync();
    // The file holds the exchange's pairing secret: only its owner reads it.
    QFile::setPermissions(iniOf(rootPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.status() == QSettings::NoError;
}

QUrl InstallSettings::quoteServer() const {
    QUrl url;
    url.setScheme(quoteScheme);
    url.setHost(quoteHost);
    if (quotePort > 0) url.setPort(quotePort);
    return url;
}

}  // namespace tb
