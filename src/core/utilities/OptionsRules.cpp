/*
 * Carries out the Options window's rules against the shared AppState and SetOptions. It maps tabs
 * to names, fills the options when the window is shown, and applies styles and colours at once,
 * with OK storing them through MainSettings. It also backs up and restores the user's database
 * through a worker run by ProgressRunner, then reloads the settings from the data now in place.
 * For the exchange it owns one ExchangeEndpoint, made by setPairingSecret, which findPeers and
 * sendTo need first.
 */
#include "core/utilities/OptionsRules.h"

#include "core/contacts/AddressBookDb.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/MainSettings.h"
#include "core/utilities/ExchangeCrypto.h"
#include "core/utilities/ExchangeEndpoint.h"
#include "core/shell/ProgressRunner.h"
#include "core/shell/StorageRefusal.h"
#include "core/utilities/DatabaseCopies.h"
#include "core/utilities/ReceivedDatabase.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Snapshot.h"
#include "core/utilities/SetOptions.h"
#include "core/utilities/StyleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

namespace tb {

// Used by chooseStyle with ".Style" added to the style's name, when the sheet cannot be read or
// gives no colours.
QString styleUnreadable(const QString& fileName) {
    return QStringLiteral("The style file %1 cannot be read: the look stays as it was.").arg(fileName);
}

QString addressBookMissing(const QString& path) { return QStringLiteral("The Address Book File %1 does not exist.").arg(path); }

namespace {

// The order must match the Tab enum (Styles 0 to Backup 3): tabName and tabNamed convert by
// position alone.
const QStringList& tabNames() {
    static const QStringList names{QStringLiteral("Styles"), QStringLiteral("Options"), QStringLiteral("Colors"),
                                   QStringLiteral("Backup")};
    return names;
}

// The file name at the end of a path, whichever separator it uses.
QString fileNameOf(const QString& path) {
    // With no separator both searches give -1, so the whole path is kept; "C:\data/Quillpost.mdb "
    // gives "Quillpost.mdb", trimmed.
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(at + 1).trimmed();
}

}  // namespace

// The tab's integer value indexes the list; at() expects one of the four values.
QString OptionsRules::tabName(Tab tab) { return tabNames().at(int(tab)); }

std::optional<OptionsRules::Tab> OptionsRules::tabNamed(const QString& name) {
    // An exact, case-sensitive match: "options" finds nothing and gives nullopt.
    const qsizetype at = tabNames().indexOf(name);
    if (at < 0) return std::nullopt;
    return Tab(at);
}

OptionsRules::OptionsRules(AppState& state, Asker& ask, SetOptions& options) : m_state(state), m_ask(ask), m_options(options) {}

OptionsRules::Tab OptionsRules::show(std::optional<Tab> named) {
    // Reset to the user's stored style on each showing, so a style clicked but never confirmed
    // with OK is forgotten.
    m_chosenStyle = styleIndex();
    // The address books of the address-book database; the program's own two when it cannot be read.
    QStringList books;
    {
        // Scoped so the address-book database is closed before the options are filled; a failed
        // open or no names leaves `books` empty.
        AddressBookDb book;
        if (book.open(AddressBookDb::pathFor(m_state), AddressBookDb::Missing::Fail).ok) books = book.bookNames();
    }
    if (books.isEmpty()) books = {QStringLiteral("*DEFAULT"), AddressBookDb::kFinanceBook};
    // SKIP_FLG is held true while the fields are filled, then restored to its earlier value rather
    // than cleared.
    const bool skip = m_options.SKIP_FLG;
    m_options.SKIP_FLG = true;
    m_options.addressBooks = books;
    // Cleared first so an index from an earlier list never points into the new one; ok() refuses
    // while it stays -1 and the internal table is not used.
    m_options.addressBookIndex = -1;
    m_options.selectAddressBook(m_state.CURR_ADDRBOOK);
    m_options.addressBookPath = m_state.ADDRFILE_PATH;
    m_options.contactFilePath = m_state.INFOFILE_PATH;
    m_options.localUserName = m_state.LOCAL_USER;
    m_options.SKIP_FLG = skip;
    // bounded(150) gives 0 to 149: user "Desk" with 42 gives "Tallybrook:Desk 42", an empty user
    // gives "Tallybrook:42".
    const int number = int(QRandomGenerator::global()->bounded(150));
    const QString user = m_state.LOCAL_USER.trimmed();
    m_networkName = QStringLiteral("Tallybrook:") + (user.isEmpty() ? QString::number(number) : user + QLatin1Char(' ') + QString::number(number));
    // A tab held by closing() wins over the command's tab.
    return m_held.value_or(named.value_or(Tab::Options));
}

int OptionsRules::styleIndex() const {
    QString name = m_state.STYLE_NAME;
    // chop(6) drops the suffix whatever its case: "Air.style" becomes "Air", then each name is
    // compared ignoring case.
    if (name.endsWith(QStringLiteral(".Style"), Qt::CaseInsensitive)) name.chop(6);
    for (int i = 0; i < styleNames().size(); ++i)
        if (styleNames().at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Outcome OptionsRules::chooseStyle(int index) {
    // An index outside the list is ignored without a message.
    if (index < 0 || index >= styleNames().size()) return Outcome::done();
    const QString name = styleNames().at(index);
    const std::optional<StyleSheet> style = readStyle(styleFileOf(m_state, name));
    // A style that cannot be read, or does not say what colours it gives, changes nothing.
    if (!style || !style->colours) return Outcome::refused(styleUnreadable(name + QStringLiteral(".Style")));
    // Taken only once the sheet has been read and gives colours.
    m_chosenStyle = index;
    emit m_state.styleRequested(styleFileOf(m_state, name));
    MainSettings settings(m_state, m_ask, m_options);
    m_state.SETTILE_COLOR_FLG = true;
    m_options.setNoGradients(true);
    m_state.SHUTOFFGRD_FLG = true;
    // Defaults are restored before the style's colours are applied, so the style's values win
    // where it gives them; the eight are then copied in setColour's order.
    settings.SetDefaultColors();
    style->colours->applyTo(m_state);
    m_options.colors = {m_state.TILEFRMCLR, m_state.TILEFONT_COLOR, m_state.TILETOCLR, m_state.TILESELCLR,
                        m_state.GRIDFRMCLR, m_state.GRIDTOCLR,      m_state.GRIDFONT_COLOR, m_state.GRIDSELCLR};
    settings.SetTileColors();
    return Outcome::done();
}

// Out-of-range sizes are pinned: 20 becomes 12, 0 becomes 4.
void OptionsRules::setFontSize(int size) { m_state.MULTPLYFONT = std::clamp(size, kFontSizeLow, kFontSizeHigh); }

QString OptionsRules::addressBookFileChosen(const QString& path) {
    // An empty path (nothing picked) changes nothing.
    if (path.isEmpty()) return m_options.addressBookPath;
    m_state.ADDRFILE_PATH = path;
    // The path is taken for any file, but the field shows it only when the file is Quillpost.mdb,
    // in any case; otherwise it keeps its earlier text.
    if (fileNameOf(path).compare(kAddressBookFileName, Qt::CaseInsensitive) == 0) m_options.addressBookPath = path;
    return m_options.addressBookPath;
}

Outcome OptionsRules::contactFileChosen(const QString& path) {
    if (path.isEmpty()) return Outcome::done();
    // A wrong name is refused before anything changes; a right one sets both contact paths and the
    // field.
    if (fileNameOf(path).compare(kContactFileName, Qt::CaseInsensitive) != 0) return Outcome::refused(kSelectAddressesFile);
    m_state.INFOFILE_PATH = path;
    m_state.EXTINFOFILE_PATH = path;
    m_options.contactFilePath = path;
    return Outcome::done();
}

void OptionsRules::setColour(int n, quint32 argb) {
    // Pickers outside 0 to 7 are ignored.
    if (n < 0 || n >= 8) return;
    m_options.colors[size_t(n)] = argb;
    // The options' order: tile background, tile font, tile to-colour, tile selection, grid background, grid
    // to-colour, grid font, grid selection.
    quint32* fields[8] = {&m_state.TILEFRMCLR, &m_state.TILEFONT_COLOR, &m_state.TILETOCLR, &m_state.TILESELCLR,
                          &m_state.GRIDFRMCLR, &m_state.GRIDTOCLR,      &m_state.GRIDFONT_COLOR, &m_state.GRIDSELCLR};
    *fields[n] = argb;
    // Each call signals colorsChanged, so OK on the Colors tab signals it eight times.
    m_state.SETTILE_COLOR_FLG = true;
    emit m_state.colorsChanged();
}

Outcome OptionsRules::ok(Tab active) {
    // Backup stores nothing: its actions run from their own buttons.
    if (active == Tab::Backup) return Outcome::done();
    if (active == Tab::Styles && m_chosenStyle >= 0) {
        const QString name = styleNames().at(m_chosenStyle);
        const QString file = styleFileOf(m_state, name);
        // STYLE_NAME keeps the ".Style" suffix and changes only when the style's file path is
        // found.
        if (!file.isEmpty()) {
            emit m_state.styleRequested(file);
            m_state.STYLE_NAME = name + QStringLiteral(".Style");
        }
    }
    if (active == Tab::Options) {
        if (!m_state.USEINTRNLADDR_FLG && m_options.addressBookIndex < 0) return Outcome::refused(kSelectAddressBook, QStringLiteral("CMBADDRBK"));
        const QString book = m_options.addressBookPath.trimmed();
        // An empty path passes; only a non-empty path to a missing file is refused.
        if (!m_state.USEINTRNLADDR_FLG && !book.isEmpty() && !QFileInfo::exists(book))
            return Outcome::refused(addressBookMissing(book), QStringLiteral("Edit1"));
        m_state.ADDRFILE_PATH = m_options.addressBookPath;
        // The contact file path is stored only when Quillpost postcodes are used with an external
        // address book.
        if (m_state.USEQUILLPOSTCDS_FLG && !m_state.USEINTRNLADDR_FLG) m_state.INFOFILE_PATH = m_options.contactFilePath;
        m_state.LOCAL_USER = m_options.localUserName.trimmed();
        if (m_options.addressBookIndex >= 0 && m_options.addressBookIndex < m_options.addressBooks.size())
            m_state.CURR_ADDRBOOK = m_options.addressBooks.at(m_options.addressBookIndex);
    }
    // Taken on every tab but Backup, not only on Colors.
    m_state.SHUTOFFGRD_FLG = m_options.noGradients;
    if (active == Tab::Colors) {
        for (int n = 0; n < 8; ++n) setColour(n, m_options.colors[size_t(n)]);
    }
    MainSettings settings(m_state, m_ask, m_options);
    settings.SetTileColors();
    // The colour table is written only when the control table was written.
    const bool stored = settings.UpdateControlTable() && settings.UpdateColorTable();
    if (!stored) return Outcome::refused(QStringLiteral("The options could not be stored in your database: they stay in force until you sign off."));
    return Outcome::done();
}

QString OptionsRules::backupSource() const { return m_state.userFolder() + QLatin1Char('/'); }

// ---- backup and restore ----

Outcome OptionsRules::backup(const QString& destination, ProgressRunner& runner) {
    // A relative path is refused, as is an empty one.
    const QString typed = destination.trimmed();
    if (typed.isEmpty() || !QFileInfo(typed).isAbsolute())
        return Outcome::refused(QStringLiteral("Choose the folder to back up to: double click the Database Destination Location field."),
                                QStringLiteral("Edit5"));
    // The folder as typed, joined directly to the user ID (a folder typed without its separator included).
    const QString folder = typed + m_state.USER_ID;
    // Nothing is copied when the folder cannot be made.
    if (!makePrivateFolder(folder))
        return Outcome::refused(QStringLiteral("The folder %1 cannot be made there: nothing was copied.").arg(QDir::toNativeSeparators(folder)),
                                QStringLiteral("Edit5"));
    CipherKey key;
    try {
        // The key is read here, on this thread, so a storage failure becomes a refusal before the
        // worker starts.
        key = m_state.databaseKey();
    } catch (const DbError& e) {
        return Outcome::refused(storageFailureText(e));
    }
    const QString database = m_state.databasePath();
    const QString target = folder + QLatin1Char('/') + kSavedDatabaseName;
    // The lambda captures only copies of the three values, so the worker never reaches m_state or
    // this object.
    const Outcome copied = runner.run(QStringLiteral("Backing up your database..."), [database, key, target](const ThreadJob::Step& step) {
        return snapshotDatabase(database, key, target, step);
    });
    if (!copied.ok) return copied;
    // Set only after the copy succeeds, so a failed backup leaves the field as it was.
    m_backupDestination = folder + QLatin1Char('/');
    m_ask.ok(QStringLiteral(" User - ") + m_state.USER_ID + QStringLiteral(" Database File Backed Up Successfully to - ") + m_backupDestination +
             QStringLiteral(" !"));
    return Outcome::done();
}

Outcome OptionsRules::restore(const QString& source, int openWindows, ProgressRunner& runner) {
    const QString typed = typedFolder(source);
    if (typed.isEmpty())
        return Outcome::refused(QStringLiteral("Choose the backup to restore: double click the Database Source Location field."),
                                QStringLiteral("Edit4"));
    // A backup file named itself (a copy kept at signing off), or the folder a backup was saved to.
    const bool namesFile = QFileInfo(typed).isFile();
    // "/b/7/Tallybrook.MDB" gives folder "/b/7" and that file; "/b/7" alone gives the folder and a
    // search in it, ignoring case.
    const QString folder = namesFile ? QFileInfo(typed).absolutePath() : typed;
    const QString file = namesFile ? typed : findFileIgnoringCase(folder, kSavedDatabaseName);
    // A copy kept in the user's own folder is his, whatever that folder is called (the shared file's data folder).
    const bool keptCopy = namesFile && QFileInfo(folder) == QFileInfo(m_state.userFolder());
    // Ownership is checked before the file's presence, so another user's folder is refused even
    // when it holds no backup.
    if (!keptCopy && !folderIsUsers(folder, m_state))
        return Outcome::refused(kAnotherUsersDatabase, QStringLiteral("Edit4"));
    if (file.isEmpty()) return Outcome::refused(kSourceNotFound, QStringLiteral("Edit4"));
    // Other windows are checked only after the source is known to be valid.
    if (openWindows > 1) return Outcome::refused(kCloseOtherWindows);
    // Declining the caution is no refusal: nothing changes.
    if (!m_ask.yes(kCautionReplace + source + QStringLiteral(" ?"))) return Outcome::done();
    const Outcome replaced = replaceUserDatabase(m_state, runner, file, userKeyFor(m_state, file), true, QStringLiteral("Restoring your database..."));
    if (!replaced.ok) return replaced;
    // The options and colours shown are reread from the restored data.
    reloadSettings();
    m_ask.ok(QStringLiteral(" User - ") + m_state.USER_ID + QStringLiteral(" Database File Restored Successfully !"));
    return Outcome::done();
}

QList<std::pair<QString, QString>> OptionsRules::keptBackups() const {
    QList<std::pair<QString, QString>> list;
    for (const AutomaticBackup& b : automaticBackups(m_state))
        list.push_back({QLocale().toString(b.made, QStringLiteral("d MMM yyyy  HH:mm:ss")), b.path});
    return list;
}

void OptionsRules::reloadSettings() {
    // The options and colours are those of the data now in place.
    MainSettings settings(m_state, m_ask, m_options);
    settings.OpenControlDataBase();
    settings.OpenColorTable();
}

// ---- the exchange ----

OptionsRules::~OptionsRules() = default;

Outcome OptionsRules::setPairingSecret(const QString& secret) {
    // Any earlier endpoint goes first, so a refused secret leaves no exchange running.
    stopExchange();
    const std::optional<QByteArray> key = exchange::pairingKey(secret);
    if (!key) return Outcome::refused(exchange::kSecretTooShort, QStringLiteral("PairingSecretEdit"));
    ExchangeSetup setup;
    setup.name = m_networkName;
    setup.receiveFolder = m_state.userFolder();
    auto endpoint = std::make_unique<ExchangeEndpoint>(*key, setup);
    // On a failed start the new endpoint is destroyed here and m_exchange stays null.
    if (const Outcome o = endpoint->start(); !o.ok) return o;
    m_exchange = std::move(endpoint);
    return Outcome::doneWithStatus(QStringLiteral("Ready: this computer now answers copies of Tallybrook with the same Pairing Secret."));
}

void OptionsRules::stopExchange() { m_exchange.reset(); }

Outcome OptionsRules::findPeers() {
    // Without an endpoint the user is pointed back to the secret field.
    if (!m_exchange) return Outcome::refused(exchange::kSecretTooShort, QStringLiteral("PairingSecretEdit"));
    m_exchange->find();
    return Outcome::doneWithStatus(QStringLiteral("Looking for other computers running Tallybrook..."));
}

Outcome OptionsRules::sendTo(int peer, int openWindows) {
    if (openWindows > 1) return Outcome::refused(kCloseOtherWindows);
    // A missing endpoint or a stale peer index returns without a message.
    if (!m_exchange || peer < 0 || peer >= m_exchange->peers().size()) return Outcome::done();
    // Only one send runs at a time; a second request is dropped silently.
    if (m_exchange->isSending()) return Outcome::done();
    // "Tallybrook.mdb" travels as "Tallybrook.mdb2".
    const QString name = QFileInfo(m_state.databasePath()).fileName() + QLatin1Char('2');
    // What travels is the database as it stands between two transactions, read through a connection's own file
    // handle: reading the file itself with a second handle, closed while connections are open, would drop the
    // engine's locks on it.
    QString snapshot;
    try {
        // Opened read-only; the connection closes at the end of the block, once the snapshot is
        // written.
        Database db = Database::open(m_state.databasePath(), m_state.databaseKey(), Database::Mode::ReadOnly);
        snapshot = snapshotBeside(db, m_state.databasePath());
    } catch (const DbError& e) {
        return Outcome::refused(storageFailureText(e));
    }
    // The index was checked against the same peer list above.
    m_exchange->send(m_exchange->peers().at(peer), snapshot, name);
    // The transfer has the file open from here on: its name can go at once.
    QFile::remove(snapshot);
    return Outcome::doneWithStatus(QStringLiteral("Sending %1...").arg(name));
}

Outcome OptionsRules::receivedFile(const QString& path, int openWindows) {
    const QString name = QFileInfo(path).fileName();
    // Declining keeps the received file under its own name; the user's data stay untouched.
    if (!m_ask.yes(kReplaceQuestion))
        return Outcome::doneWithStatus(QStringLiteral("The data received are kept beside your database as %1; your data are unchanged.").arg(name));
    // Asked before the window check, so open windows are refused only after the user agreed.
    if (openWindows > 1) return Outcome::refused(kCloseOtherWindows);
    const Outcome replaced = replaceWithReceived(m_state, path);
    if (!replaced.ok) return replaced;
    // The settings are reread only when the replacement succeeded; the outcome returned is the
    // replacement's, with any status it carries.
    reloadSettings();
    return replaced;
}

}  // namespace tb
