/*
 * Builds the program's path and flag state for one data folder and profile, and derives every user
 * file path from ROOTPATH, USER_ID and MAC_FLG. The sign-on dialog must set USER_ID and PASSWORD
 * before databasePath, connectionParams and databaseKey give the user's own values. The database
 * key is cached against the path and a digest of the password, so a change to either derives a new
 * key. One lock share is held per database path and handed to each connection, while a weak
 * reference shows whether any connection still holds it.
 */
#include "core/shell/AppState.h"

#include <QDir>
#include <QFileInfo>
#include <sodium.h>

namespace tb {

namespace {
// Unkeyed libsodium generic hash of the password's UTF-8 bytes. The key cache compares these
// digests, so a changed PASSWORD is noticed without the cache holding the password text.
QByteArray digestOf(const QString& password) {
    const QByteArray pw = password.toUtf8();
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()),
                       reinterpret_cast<const unsigned char*>(pw.constData()), size_t(pw.size()), nullptr, 0);
    return out;
}
}  // namespace

AppState::AppState(const QString& rootPath, Profile profile, QObject* parent) : QObject(parent) {
    // Cleans the path while keeping a lone "/" as the root, so ROOTPATH + "/" never doubles a
    // separator. For example "/data//tb/" becomes "/data/tb".
    QString root = QDir::cleanPath(rootPath);
    while (root.size() > 1 && root.endsWith(QLatin1Char('/'))) root.chop(1);
    ROOTPATH = root;
    // Profile flags.
    MAC_FLG = profile == Profile::SharedFile;
    USESDB_FLG = MAC_FLG;
    // Separators, help and style folders: both profiles keep them under the data folder on this platform.
    FILE_DELIM = QStringLiteral("/");
    FILE_DELIM2 = QLatin1Char('/');
    HELPPATH = ROOTPATH + FILE_DELIM + QStringLiteral("Help") + FILE_DELIM;
    STYLE_PATH = ROOTPATH + FILE_DELIM + QStringLiteral("Styles") + FILE_DELIM;
    // Database file, address-book file and driver.
    DATABASE_FILE = MAC_FLG ? QStringLiteral("Tallybrook.sdb") : QStringLiteral("Tallybrook.mdb");
    ADDRBOOK_FILE = MAC_FLG ? QStringLiteral("Quillpost.sdb") : QStringLiteral("Quillpost.mdb");
    DATABASE_DRIVER = MAC_FLG ? QStringLiteral("SQLite") : QStringLiteral("MSAcc");
    CURR_ADDRBOOK = QStringLiteral("*FINANCE");
    CANCEL_FLG = false;
    if (!MAC_FLG) QDir().mkpath(STYLE_PATH);  // a read-only data folder only means no style can be chosen
    DATEFONT_SIZE = 12;
    // Must follow the ADDRBOOK_FILE assignment above, since it is built from it.
    ADDRFILE_PATH = ROOTPATH + FILE_DELIM + ADDRBOOK_FILE;
    FONT_COLOR = 0xFF000000;
    // Desktop starts from the address-book database, the shared-file profile from the contact file.
    USEQUILLPOSTCDS_FLG = MAC_FLG;
    USEINTRNLADDR_FLG = false;
    STYLE_NAME = QStringLiteral("Air.Style");
    USEINVSTACCNTMM_FLG = false;
    INVSTSUM_FLG = false;
    INVSTHST_FLG = false;
    STARTUPTIPS_FLG = true;
    MULTPLYFONT = 8;
}

// Before sign-on USER_ID is empty, so the desktop result is ROOTPATH followed by a bare "/".
QString AppState::userFolder() const {
    if (MAC_FLG) return ROOTPATH;
    return ROOTPATH + FILE_DELIM + USER_ID;
}

QString AppState::databasePath() const {
    // Trimmed at the two ends only: a user ID typed with blanks inside keeps them.
    return (userFolder() + FILE_DELIM + DATABASE_FILE).trimmed();
}

QString AppState::winSizesPath() const {
    return (ROOTPATH + FILE_DELIM + USER_ID + FILE_DELIM + QStringLiteral("WinSizes.cds")).trimmed();
}

// In the shared-file profile one contact file serves every user.
QString AppState::internalContactFilePath() const {
    if (MAC_FLG) return ROOTPATH + FILE_DELIM + QStringLiteral("Addresses.cds");
    return ROOTPATH + FILE_DELIM + USER_ID + FILE_DELIM + QStringLiteral("Addresses.cds");
}

QString AppState::templatePath() const { return ROOTPATH + FILE_DELIM + QStringLiteral("Tallybrook2.MDB"); }

QString AppState::iniPath() const { return ROOTPATH + FILE_DELIM + QStringLiteral("Tallybrook.ini"); }

QStringList AppState::connectionParams() const {
    QStringList p;
    p << QStringLiteral("DriverID=") + DATABASE_DRIVER;
    p << QStringLiteral("Database=") + databasePath();
    if (!PASSWORD.isEmpty() && !MAC_FLG) p << QStringLiteral("Password=") + PASSWORD;
    return p;
}

// Returns a cached key only when the path (which changes with USER_ID) and the password digest
// both match and the key is not none. The cache is written only after deriveForFile returns, so a
// derivation that throws leaves the previous entry.
CipherKey AppState::databaseKey() {
    if (MAC_FLG || PASSWORD.isEmpty()) return CipherKey::none();
    const QString path = databasePath();
    const QByteArray digest = digestOf(PASSWORD);
    if (m_key.path == path && m_key.passwordDigest == digest && !m_key.key.isNone()) return m_key.key;
    CipherKey key = CipherKey::deriveForFile(path, PASSWORD);
    m_key = {path, digest, key};
    return key;
}

// An empty path never equals databasePath(), which always ends in the database file name, so the
// next databaseKey derives again.
void AppState::forgetKey() { m_key = {}; }

// The signal goes out while the state still holds its share, so listeners stop their readers
// before the state lets go. Connections keep their own shares after the reset.
void AppState::releaseDatabaseLock() {
    emit databaseReleasing();
    m_lock.reset();
}

void AppState::rememberKey(const CipherKey& key) { m_key = {databasePath(), digestOf(PASSWORD), key}; }

// An existing lock is reused only for the same path. A different USER_ID gives a new lock, which
// replaces the old one only once it is held. InUse returns false and leaves `share` untouched.
// Unavailable empties `share`, returns true and keeps the previous m_lock.
bool AppState::shareDatabaseLock(std::shared_ptr<DatabaseLock>& share) {
    const QString path = databasePath();
    if (!m_lock || m_lock->databasePath() != path) {
        auto lock = std::make_shared<DatabaseLock>();
        switch (lock->shareFile(path)) {
        case DatabaseLock::Result::InUse:
            return false;
        case DatabaseLock::Result::Unavailable:
            share.reset();
            return true;
        case DatabaseLock::Result::Held:
            break;
        }
        m_lock = lock;
        // A weak reference outlives the reset in releaseDatabaseLock, so databaseStillOpen stays
        // true while any connection holds this lock.
        m_lastLock = lock;
    }
    share = m_lock;
    return true;
}

void AppState::DisplayHelpHTM(const QString& WrkFile) {
    // The folder is passed without a trailing delimiter because findFileIgnoringCase adds its own.
    const QString found = findFileIgnoringCase(ROOTPATH + FILE_DELIM + QStringLiteral("Help"), WrkFile);
    if (found.isEmpty()) return;
    emit helpPageRequested(found);
}

QString findFileIgnoringCase(const QString& folder, const QString& name) {
    // A name containing "/" is refused, so the lookup never leaves the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    const QString exact = folder + QLatin1Char('/') + name;
    // The exact spelling is tried first, which avoids listing the folder in the usual case.
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder);
    if (!dir.exists()) return {};
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // The first listed entry whose name matches in any case is returned.
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    }
    return {};
}

}  // namespace tb
