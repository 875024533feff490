// The whole-file page check of the signed-on user's database. On a large household it takes longer than
// everything else the sign-on does, so it runs on a thread of its own, with its own connection and a share
// of the file's lock, while the user already works; the result is told on the thread that started it. It
// stops at once when the database is let go (signing off, a password change) or when it is destroyed.
#pragma once

#include "storage/CipherKey.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace tb {

class AppState;
class Database;

class PageCheck final : public QObject {
    Q_OBJECT
public:
    enum class Result {
        Sound,       // every page passed
        Damaged,     // a page failed its check
        NotChecked,  // stopped, or the file could not be opened for it
    };

    // Starts at once on the user's database as the state names it, with the key it holds.
    PageCheck(AppState& state, std::function<void(Result)> told);
    ~PageCheck() override;
    PageCheck(const PageCheck&) = delete;
    PageCheck& operator=(const PageCheck&) = delete;

    // Stops a running check as soon as the engine lets it and waits for its thread; nothing is told
    // afterwards.
    void stop();

private:
    void run(const QString& path, const CipherKey& key, std::shared_ptr<void> lockShare);

    std::function<void(Result)> m_told;
    std::atomic<bool> m_stopping{false};
    std::mutex m_running;  // guards m_db against the thread closing it while stop() interrupts it
    Database* m_db = nullptr;
    std::thread m_thread;
};

}  // namespace tb
