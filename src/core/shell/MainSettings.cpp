/*
 * Moves the signed-on user's settings between his database and the program: the Control row
 * (contact and address-book paths, several flags, the style) and the colour row (eight colours and
 * a gradient switch). Reading fills both the shared AppState and the SetOptions, and the updates
 * write back from the same two, so a read followed by an update stores what was read. Columns are
 * read strictly through readFlag and readColor, whose Unreadable exception ends a read early and
 * keeps whatever was already set. Each of the four table methods opens its own connection, and
 * only the two readers first check that the file exists.
 */
#include "core/shell/MainSettings.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QFileInfo>
#include <array>
#include <optional>

namespace tb {

namespace C = col::Control;
namespace K = col::ColorTable;

namespace {

// A column read strictly: a value that is not what the column should hold stops the reading.
struct Unreadable {};

// Returns nullopt for a missing or null value, so the caller decides the default. Numbers count as
// true when non-zero (2.5 gives true). Text is trimmed and lower-cased, so " TRUE " gives true.
// Any other text, such as "yes", throws Unreadable.
std::optional<bool> readFlag(const TableCursor& c, const QString& col) {
    const QVariant v = c.value(col);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v.toDouble() != 0.0;
    const QString t = v.toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
    if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
    throw Unreadable{};
}

// Keeps the low 32 bits of the stored integer, so a stored -1 comes back as 0xFFFFFFFF. Text that
// does not convert, or a null value, throws Unreadable.
quint32 readColor(const TableCursor& c, const QString& col) {
    const QVariant v = c.value(col);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok || v.isNull()) throw Unreadable{};
    return quint32(quint64(n) & 0xFFFFFFFFu);
}

QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

// The user's database for reading his settings. A missing file is told as an unknown user; a connection
// that fails has told the sign-on status already. Nullopt in both cases.
std::optional<Database> openSettingsDatabase(AppState& state, Asker& ask) {
    if (!QFileInfo::exists(state.databasePath())) {
        ask.ok(kUserInvalid);
        return std::nullopt;
    }
    return connectUserDatabase(state, kInvalidPasswordOrUser);
}

}  // namespace

// Examples: "Blue.Styl" ends in 'l' and becomes "Blue.Style". "Blue.Sty" skips the first test and
// gains "le". The 'y' test runs after the 'l' test, so a name fixed by the first test never also
// gets "le".
QString MainSettings::repairStyleName(const QString& name) {
    QString s = name;
    if (s.endsWith(QLatin1Char('l'))) s += QLatin1Char('e');
    if (s.endsWith(QLatin1Char('y'))) s += QStringLiteral("le");
    return s;
}

bool MainSettings::OpenControlDataBase() {
    std::optional<Database> db = openSettingsDatabase(m_state, m_ask);
    if (!db) return false;
    try {
        TableCursor control(*db, C::kTable);
        // In a shared file only the user's own row is his; in his own file any row is.
        Filter f;
        if (!m_state.desktop()) f.push_back({C::CTUSER, FilterOp::Eq, m_state.USER_ID});
        control.open(f, C::CTUSER);
        // A user without a row starts on the internal contact table. The method still returns
        // false, so callers can tell that nothing was read.
        if (control.isEmpty()) {
            m_state.USEQUILLPOSTCDS_FLG = true;
            m_state.USEINTRNLADDR_FLG = true;
            m_state.INFOFILE_PATH = m_state.internalContactFilePath();
            m_options.setUseInternalContacts(true);
            return false;
        }
        control.locate({{C::CTUSER, m_state.USER_ID}});  // else the first row is read

        const QVariant cpath = control.value(C::CTCPATH);
        // A null path clears the option, but the state's address path changes only for a non-empty
        // value and otherwise keeps its earlier value.
        m_options.addressBookPath = cpath.isNull() ? QString() : cpath.toString();
        if (!cpath.isNull() && !cpath.toString().isEmpty()) m_state.ADDRFILE_PATH = cpath.toString();

        const QVariant fpath = control.value(C::CTFPATH);
        // Read before the file-path block because it decides whether the external contact path
        // copies the one just read.
        const std::optional<bool> horz = readFlag(control, C::CTBRHORZGR);
        if (!fpath.isNull() && !fpath.toString().isEmpty()) {
            m_options.contactFilePath = fpath.toString();
            m_state.INFOFILE_PATH = fpath.toString();
            if (horz.value_or(false)) m_state.EXTINFOFILE_PATH = m_state.INFOFILE_PATH;
        }

        const QVariant book = control.value(C::CTCBOOKID);
        if (!book.isNull()) {
            m_state.CURR_ADDRBOOK = book.toString();
            try {
                // loadDatabaseBooks is optional. When it is not set, the current book is selected
                // from the list already held.
                if (m_options.loadDatabaseBooks) m_options.addressBooks = m_options.loadDatabaseBooks();
                m_options.selectAddressBook(m_state.CURR_ADDRBOOK);
            } catch (...) {
                // The book list is a convenience; the options still load without it.
            }
        }

        const QVariant local = control.value(C::CTFBOOKID);
        if (!local.isNull() && !local.toString().isEmpty()) {
            m_options.localUserName = local.toString();
            m_state.LOCAL_USER = local.toString();
        }

        const std::optional<bool> vert = readFlag(control, C::CTBRVERTGR);
        const std::optional<bool> bold = readFlag(control, C::CTBOLDTYPE);
        const std::optional<bool> tips = readFlag(control, C::CTSAVEEXIT);
        // Internal contacts are switched on first as the baseline; a stored CTBRVERTGR value then
        // overrides it, and a missing one leaves it on.
        m_options.setUseInternalContacts(true);
        if (horz) m_options.setUseQuillpostContacts(*horz);
        if (vert) m_options.setUseInternalContacts(*vert);
        if (bold) m_options.setUseInvestMoneyMarket(*bold);
        if (tips) m_options.setStartupTips(*tips);

        m_state.USEQUILLPOSTCDS_FLG = horz.value_or(false);
        m_state.USEINTRNLADDR_FLG = vert.value_or(false);
        m_state.STARTUPTIPS_FLG = tips.value_or(false);
        // With internal addresses in use, the Quillpost flag is forced on and the contact path set
        // above gives way to the internal file. For example, vert true with horz false still ends
        // with USEQUILLPOSTCDS_FLG true.
        if (m_state.USEINTRNLADDR_FLG) {
            m_state.USEQUILLPOSTCDS_FLG = true;
            m_state.INFOFILE_PATH = m_state.internalContactFilePath();
        }
        m_state.USEINVSTACCNTMM_FLG = bold.value_or(false);

        const QVariant font = control.value(C::CTFONT);
        if (!font.isNull()) {
            m_state.STYLE_NAME = repairStyleName(font.toString());
            // STYLE_PATH loses its last character before the search. An empty result means no file
            // matched, and then no style is requested.
            const QString style = findFileIgnoringCase(m_state.STYLE_PATH.chopped(1), m_state.STYLE_NAME);
            if (!style.isEmpty()) emit m_state.styleRequested(style);
        }
        return true;
    } catch (const Unreadable&) {
        return false;
    } catch (const DbError&) {
        return false;
    }
}

// Unlike the reader, this does not check that the file exists. The row is always filtered by this
// user, even in his own file.
bool MainSettings::UpdateControlTable() {
    std::optional<Database> db = connectUserDatabase(m_state, kInvalidPasswordOrUser);
    if (!db) return false;
    try {
        TableCursor control(*db, C::kTable);
        control.open({{C::CTUSER, FilterOp::Eq, m_state.USER_ID}}, C::CTUSER);
        // A true result is read as a new row, so only then is the creation stamp set.
        if (control.editOrAppend()) control.setValue(C::DateCreated, now());
        control.setValue(C::CTUSER, m_state.USER_ID);
        control.setValue(C::CTCPATH, m_state.ADDRFILE_PATH);
        control.setValue(C::CTFPATH, m_state.INFOFILE_PATH);
        control.setValue(C::CTCBOOKID, m_state.CURR_ADDRBOOK);
        control.setValue(C::CTFBOOKID, m_state.LOCAL_USER);
        control.setValue(C::CTBOLDTYPE, m_state.USEINVSTACCNTMM_FLG);
        control.setValue(C::CTSAVEEXIT, m_state.STARTUPTIPS_FLG);
        // These two flags come from the options, not from the state flags that were derived from
        // them on reading.
        control.setValue(C::CTBRHORZGR, m_options.useQuillpostContacts);
        control.setValue(C::CTBRVERTGR, m_options.useInternalContacts);
        control.setValue(C::CTFONT, m_state.STYLE_NAME);
        control.setValue(C::LastUpdated, now());
        return control.post();
    } catch (const DbError&) {
        return false;
    }
}

namespace {
// The eight colours in the order the options keep them.
const std::array<QString, 8>& colorColumns() {
    // The index order is the contract with OpenColorTable and SetDefaultColors: index 1 is the
    // tile font colour, 2 the tile to-colour, and 5 and 6 the grid to and font colours.
    static const std::array<QString, 8> cols{K::MainWinBack, K::MainWinFore, K::MainWinEnd, K::SelectedURLText,
                                             K::GridBack,    K::GridEnd,     K::GridFore,   K::SelectedEMailText};
    return cols;
}

// Opens the colour row of the user: his own row, else (in his own file) the first row.
bool openColorRow(TableCursor& colors, const AppState& state) {
    // The first row taken in the user's own file may belong to another name; UpdateColorTable then
    // rewrites its User_Name to this user.
    colors.open({}, K::User_Name);
    if (colors.locate({{K::User_Name, state.USER_ID}})) return true;
    if (!state.desktop()) return false;
    colors.first();
    return !colors.isEmpty();
}
}  // namespace

bool MainSettings::OpenColorTable() {
    std::optional<Database> db = openSettingsDatabase(m_state, m_ask);
    if (!db) return false;
    try {
        TableCursor colors(*db, K::kTable);
        if (!openColorRow(colors, m_state)) return false;
        // All eight colours are read into a local array first, so an unreadable one leaves the
        // option colours untouched.
        std::array<quint32, 8> c{};
        for (int i = 0; i < 8; ++i) c[size_t(i)] = readColor(colors, colorColumns()[size_t(i)]);
        m_options.colors = c;
        const QVariant flat = colors.value(K::EntryFieldFore);
        // A null value converts to 0, so a missing switch means gradients stay on.
        m_state.SHUTOFFGRD_FLG = flat.toLongLong() != 0;
        m_options.noGradients = m_state.SHUTOFFGRD_FLG;
        m_state.SETTILE_COLOR_FLG = true;
        m_state.TILEFRMCLR = c[0];
        m_state.TILEFONT_COLOR = c[1];
        m_state.TILETOCLR = c[2];
        m_state.TILESELCLR = c[3];
        m_state.GRIDFRMCLR = c[4];
        m_state.GRIDTOCLR = c[5];
        m_state.GRIDFONT_COLOR = c[6];
        m_state.GRIDSELCLR = c[7];
        emit m_state.colorsChanged();
    } catch (const Unreadable&) {
        // A colour stored in another form (text, say): the program's own colours serve until new ones are chosen.
        m_ask.ok(kColoursUnreadable);
    } catch (...) {
        // Reading colours never stops the sign-on.
    }
    // The result is true even after a read failure; false comes only from a missing file, a failed
    // connection or a missing row, all returned above.
    return true;
}

bool MainSettings::UpdateColorTable() {
    std::optional<Database> db = connectUserDatabase(m_state, kInvalidPasswordOrUser);
    if (!db) return false;
    try {
        TableCursor colors(*db, K::kTable);
        if (openColorRow(colors, m_state)) {
            colors.edit();
        } else {
            colors.append();
            colors.setValue(K::DispDate, now());
        }
        colors.setValue(K::User_Name, m_state.USER_ID);
        for (int i = 0; i < 8; ++i)
            colors.setValue(colorColumns()[size_t(i)], qint64(m_options.colors[size_t(i)]));
        // Stored as 1 or 0, which the reader tests against zero.
        colors.setValue(K::EntryFieldFore, m_state.SHUTOFFGRD_FLG ? 1 : 0);
        return colors.post();
    } catch (const DbError&) {
        return false;
    }
}

void MainSettings::SetDefaultColors() {
    m_state.TILEFRMCLR = 0xFFF5F5F5;
    m_state.TILETOCLR = 0xFF808080;
    m_state.TILEFONT_COLOR = 0xFF000000;
    m_state.TILESELCLR = 0xFF7FFFD4;
    m_state.GRIDFRMCLR = 0xFFFFFFFF;
    m_state.GRIDTOCLR = 0xFF808080;
    m_state.GRIDFONT_COLOR = 0xFF000000;
    m_state.GRIDSELCLR = 0xFF7FFFD4;
    // Setting 2 shows the tile font colour and setting 3 the tile to-colour.
    m_options.colors = {m_state.TILEFRMCLR, m_state.TILEFONT_COLOR, m_state.TILETOCLR, m_state.TILESELCLR,
                        m_state.GRIDFRMCLR, m_state.GRIDTOCLR,      m_state.GRIDFONT_COLOR, m_state.GRIDSELCLR};
    emit m_state.colorsChanged();
}

void MainSettings::SetTileColors() {
    const QString s = m_state.STYLE_NAME;
    // Only these three exact, case-sensitive names count as large, so a large style under any
    // other name keeps size 12.
    const bool large = s == QLatin1String("BlueLarge.Style") || s == QLatin1String("BlackLarge.Style") ||
                       s == QLatin1String("GreenLarge.Style");
    m_state.DATEFONT_SIZE = large ? 14 : 12;
    emit m_state.colorsChanged();
}

}  // namespace tb
