#include "core/shell/WinSizes.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QFile>
#include <QFileInfo>

namespace tb {

namespace W = col::WinSizes;

namespace {

// The store is made in the user's folder, which is his alone, and so is every file in it: built as a
// private file beside its place and renamed into it once complete.
void createStore(const QString& path) {
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        throw DbError(DbError::Kind::ReadOnly, 0, QStringLiteral("cannot create the folder of ") + path);
    const QString tmp = temporaryBeside(path);
    createPrivateFile(tmp);
    try {
        {
            Database db = Database::open(tmp, CipherKey::none(), Database::Mode::Create);
            Schema::create(db, Schema::Store::WinSizes);
        }
        replaceFile(tmp, path);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

}  // namespace

bool WinSizes::OpenWinSizes() {
    close();
    m_path = m_state.winSizesPath();
    try {
        if (!QFileInfo::exists(m_path)) createStore(m_path);
        // A store an earlier version made readable by others is his alone from now on.
        else keepPrivate(m_path);
        m_db = Database::open(m_path, CipherKey::none(), Database::Mode::ReadWrite);
        if (m_db->userVersion() == 0) Schema::create(*m_db, Schema::Store::WinSizes);
    } catch (const DbError&) {
        // A damaged or unwritable store only means that geometry is not remembered.
        m_db.reset();
    }
    return true;
}

void WinSizes::close() { m_db.reset(); }

QString WinSizes::missingFileMessage(const QString& windowName) {
    if (windowName == QLatin1String("IncMain1"))
        return QStringLiteral("Please exit program and reload before entering Income.");
    if (windowName == QLatin1String("ExpMain1"))
        return QStringLiteral("Please exit program and reload before entering Expenses.");
    return QStringLiteral("Please exit program and reload.");
}

WinSizes::Restore WinSizes::restore(const QString& windowName, WindowGeometry& g, QString* message) {
    if (m_path.isEmpty() || !QFileInfo::exists(m_path)) {
        if (message) *message = missingFileMessage(windowName);
        return Restore::FileMissing;
    }
    Restore result = Restore::NoRow;
    if (m_db) {
        try {
            TableCursor t(*m_db, W::kTable);
            t.open({{W::WindowName, FilterOp::Eq, windowName}}, W::WindowName);
            if (!t.isEmpty()) {
                g.left = int(t.value(W::Windowleft).toLongLong());
                g.top = int(t.value(W::WindowTop).toLongLong());
                g.height = int(t.value(W::WindowHeight).toLongLong());
                g.width = int(t.value(W::WindowWidth).toLongLong());
                result = Restore::Restored;
            }
        } catch (const DbError&) {
            result = Restore::NoRow;
        }
    }
    // A maximised window is remembered with a slightly negative left edge.
    if (g.left < 0) g.left = 25;
    return result;
}

bool WinSizes::record(const QString& windowName, const WindowGeometry& g) {
    if (!m_db || !QFileInfo::exists(m_path)) return false;
    try {
        TableCursor t(*m_db, W::kTable);
        t.open({{W::WindowName, FilterOp::Eq, windowName}}, W::WindowName);
        if (t.editOrAppend()) t.setValue(W::WindowName, windowName.left(20));
        t.setValue(W::Windowleft, g.left);
        t.setValue(W::WindowTop, g.top);
        t.setValue(W::WindowHeight, g.height);
        t.setValue(W::WindowWidth, g.width);
        return t.post();
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace tb
