// Everything the running program knows about who is signed on, where his data lies and how it looks.
#pragma once

#include "storage/CipherKey.h"
#include "storage/DatabaseLock.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace tb {

// The two ways an installation stores its users' data.
enum class Profile {
    Desktop,     // one encrypted database per user, in a folder named after the user ID
    SharedFile,  // one unencrypted file for every user, rows kept apart by their user column
};

// One object for the whole run, created in main and passed by reference to whoever needs it. Its fields
// carry the program's own names and are read and written directly, one event at a time.
class AppState final : public QObject {
    Q_OBJECT
public:
    // Fills the fields with their initial values for a data folder and profile, in start-up order.
    // In the desktop profile a missing style folder is created.
    explicit AppState(const QString& rootPath, Profile profile = Profile::Desktop, QObject* parent = nullptr);

    Profile profile() const { return MAC_FLG ? Profile::SharedFile : Profile::Desktop; }
    bool desktop() const { return !MAC_FLG; }

    // ROOTPATH/USER_ID (desktop) or ROOTPATH (shared file): where the user's own files live.
    QString userFolder() const;
    // The user's database file, trimmed at its two ends only (blanks inside are kept).
    QString databasePath() const;
    // The window geometry store is per user in both profiles.
    QString winSizesPath() const;
    QString internalContactFilePath() const;
    QString templatePath() const;
    QString iniPath() const;

    // The connection parameters, in order, each "name=value"; the password only in the desktop
    // profile and only when one was given. Kept in memory, never written anywhere.
    QStringList connectionParams() const;

    // The raw key for the user's database, derived once per sign-on (path and password) and reused by
    // every later connection. Throws DbError like Database::open.
    CipherKey databaseKey();
    void forgetKey();
    // The raw key of the user's database is known already (the file was just created with it): it is kept
    // for the current path and password instead of being derived.
    void rememberKey(const CipherKey& key);

    // The program's share of the lock on the user's database, which tools that replace the file respect.
    // Taken with the first connection to the file and kept while the user is signed on; each connection
    // keeps a share too, so the file is free only once the state has let go and the last connection has
    // closed. False when a tool has the file to itself; a folder that cannot hold a lock file gives an
    // empty share and true.
    bool shareDatabaseLock(std::shared_ptr<DatabaseLock>& share);
    void releaseDatabaseLock();
    // A connection opened under the last lock is still open.
    bool databaseStillOpen() const { return !m_lastLock.expired(); }

    // Help: shows a page of the help folder in the main window's browser; a missing page does nothing.
    void DisplayHelpHTM(const QString& WrkFile);
    // The failed-connection rule of the data windows and of the sign-on routines.
    void reportSignOnFailure(const QString& message) { emit signOnStatus(message, true); }

    // ---- fields, with their initial values ----
    bool MAC_FLG = false;
    bool USESDB_FLG = false;
    QString ROOTPATH;
    QString FILE_DELIM;
    QChar FILE_DELIM2;
    QString HELPPATH;
    QString STYLE_PATH;
    QString DATABASE_FILE;
    QString ADDRBOOK_FILE;
    QString DATABASE_DRIVER;
    QString CURR_ADDRBOOK;
    bool CANCEL_FLG = false;
    int DATEFONT_SIZE = 12;
    quint32 TILEFRMCLR = 0xFFF5F5F5;
    quint32 TILETOCLR = 0xFF808080;
    quint32 TILEFONT_COLOR = 0xFF000000;
    quint32 TILESELCLR = 0xFF7FFFD4;
    quint32 GRIDFRMCLR = 0xFFFFFFFF;
    quint32 GRIDTOCLR = 0xFF808080;
    quint32 GRIDFONT_COLOR = 0xFF000000;
    quint32 GRIDSELCLR = 0xFF7FFFD4;
    QString ADDRFILE_PATH;
    quint32 FONT_COLOR = 0xFF000000;
    bool USEQUILLPOSTCDS_FLG = false;
    bool USEINTRNLADDR_FLG = false;
    QString INFOFILE_PATH;
    QString EXTINFOFILE_PATH;
    QString STYLE_NAME;
    bool USEINVSTACCNTMM_FLG = false;
    QString SYNCHBKMNYACCTN_FLG;
    bool INVSTSUM_FLG = false;
    bool INVSTHST_FLG = false;
    bool STARTUPTIPS_FLG = true;
    double MULTPLYFONT = 8;
    QString USER_ID;
    QString PASSWORD;
    QString LOCAL_USER;
    QString PRINT_FROM;
    bool FRMENUSR_FLG = false;
    bool SETTILE_COLOR_FLG = false;
    bool SHUTOFFGRD_FLG = false;

signals:
    // The user's database is about to be let go (signing off, a password change): whatever reads it on the
    // side stops now.
    void databaseReleasing();
    // A message for the sign-on dialog's status line; `focusPassword` gives its password field the focus.
    void signOnStatus(const QString& message, bool focusPassword);
    // The help browser should show this file.
    void helpPageRequested(const QString& absolutePath);
    // The style file at this path should be applied to the whole program.
    void styleRequested(const QString& absolutePath);
    // Tile and grid colours changed: repaint.
    void colorsChanged();

private:
    struct KeyCacheEntry {
        QString path;
        QByteArray passwordDigest;
        CipherKey key;
    };
    KeyCacheEntry m_key;
    std::shared_ptr<DatabaseLock> m_lock;
    std::weak_ptr<DatabaseLock> m_lastLock;
};

// Finds a file in a folder whatever the case of its name ("Index.htm" / "index.htm"); empty when none.
QString findFileIgnoringCase(const QString& folder, const QString& name);

}  // namespace tb
