#include "core/shell/PageCheck.h"

#include "core/shell/AppState.h"
#include "storage/Database.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"

#include <QMetaObject>

namespace tb {

PageCheck::PageCheck(AppState& state, std::function<void(Result)> told) : m_told(std::move(told)) {
    connect(&state, &AppState::databaseReleasing, this, &PageCheck::stop);
    std::shared_ptr<DatabaseLock> share;
    // A file a tool has to itself is not read on the side.
    if (!state.shareDatabaseLock(share)) return;
    // The key is taken here: the state belongs to this thread.
    m_thread = std::thread(&PageCheck::run, this, state.databasePath(), state.databaseKey(),
                           std::shared_ptr<void>(std::move(share)));
}

PageCheck::~PageCheck() { stop(); }

void PageCheck::stop() {
    m_stopping = true;
    {
        std::lock_guard<std::mutex> hold(m_running);
        if (m_db) m_db->interrupt();
    }
    if (m_thread.joinable()) m_thread.join();
}

void PageCheck::run(const QString& path, const CipherKey& key, std::shared_ptr<void> lockShare) {
    Result result = Result::NotChecked;
    try {
        Database db = Database::open(path, key, Database::Mode::ReadOnly);
        db.holdUntilClosed(std::move(lockShare));
        {
            std::lock_guard<std::mutex> hold(m_running);
            m_db = &db;
        }
        try {
            if (!m_stopping) {
                db.checkPages();
                result = Result::Sound;
            }
        } catch (const DbError& e) {
            if (e.kind() == DbError::Kind::Damaged && !m_stopping) result = Result::Damaged;
        }
        std::lock_guard<std::mutex> hold(m_running);
        m_db = nullptr;
    } catch (const DbError&) {
        // A file that cannot be opened on the side was opened by the sign-on: nothing to tell.
    }
    if (m_stopping) return;
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (!m_stopping && m_told) m_told(result);
        },
        Qt::QueuedConnection);
}

}  // namespace tb
