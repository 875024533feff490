#include "core/shell/InstallSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace tb {

namespace {
QString iniOf(const QString& rootPath) { return rootPath + QStringLiteral("/Tallybrook.ini"); }
}  // namespace

InstallSettings InstallSettings::load(const QString& rootPath) {
    InstallSettings s;
    const QString path = iniOf(rootPath);
    if (!QFileInfo::exists(path)) {
        s.save(rootPath);
        return s;
    }
    QSettings ini(path, QSettings::IniFormat);
    const QString profile = ini.value(QStringLiteral("Storage/Profile"), QStringLiteral("desktop")).toString();
    s.profile = profile.compare(QLatin1String("shared"), Qt::CaseInsensitive) == 0 ? Profile::SharedFile
                                                                                   : Profile::Desktop;
    s.quoteHost = ini.value(QStringLiteral("Quotes/Host"), s.quoteHost).toString().trimmed();
    s.pairingSecret = ini.value(QStringLiteral("Exchange/PairingSecret"), s.pairingSecret).toString();
    bool ok = false;
    const uint port = ini.value(QStringLiteral("Exchange/Port"), s.exchangePort).toUInt(&ok);
    if (ok && port > 0 && port < 65536) s.exchangePort = quint16(port);
    s.discoveryAddress = ini.value(QStringLiteral("Exchange/DiscoveryAddress"), s.discoveryAddress).toString();
    return s;
}

bool InstallSettings::save(const QString& rootPath) const {
    QSettings ini(iniOf(rootPath), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Storage/Profile"),
                 profile == Profile::SharedFile ? QStringLiteral("shared") : QStringLiteral("desktop"));
    ini.setValue(QStringLiteral("Quotes/Host"), quoteHost);
    ini.setValue(QStringLiteral("Exchange/PairingSecret"), pairingSecret);
    ini.setValue(QStringLiteral("Exchange/Port"), exchangePort);
    ini.setValue(QStringLiteral("Exchange/DiscoveryAddress"), discoveryAddress);
    ini.sync();
    // The file holds the exchange's pairing secret: only its owner reads it.
    QFile::setPermissions(iniOf(rootPath), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return ini.status() == QSettings::NoError;
}

}  // namespace tb
