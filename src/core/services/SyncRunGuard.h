#pragma once

#include "core/services/BaseService.h"
#include "core/services/CallCancellation.h"
#include "core/services/SyncSession.h"

#include <QCoroTask>
#include <QObject>
#include <atomic>
#include <coroutine>
#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class CacheManager;

// Decides whether the synchronization run under way may still write, and lets others wait for its end.
// A run must stop when it was cancelled in this process (sign-out, reset) or when the session stored on
// disk is no longer the one it started with (another process signed out, reset the terminal or signed in
// elsewhere): writing on would put the old company's data back into a wiped terminal.
class SyncRunGuard {
public:
    explicit SyncRunGuard(CacheManager& cache);
    SyncRunGuard(const SyncRunGuard&) = delete;
    SyncRunGuard& operator=(const SyncRunGuard&) = delete;

    void begin(SyncSession session);
    // The run has ended; those waiting in finished() resume from the event loop.
    void end();
    bool isRunning() const { return m_session.has_value(); }

    // The run under way stops at once when it waits for the back office (the call is aborted), else at its
    // next checkpoint.
    void cancel();
    // A call of the run to the back office. Throws SyncStopped, without sending it, when the run must stop,
    // and when the run was cancelled while the call was under way (the aborted call is no answer to read).
    QCoro::Task<RawResponse> call(BaseService& base, QString path, nlohmann::ordered_json body,
                                  BaseService::BodyReader reader = {});
    // Throws SyncStopped when the run must not write any more. Called before every unit of writing (a
    // database job, a preferences write, an acknowledgement to the server) and between pages.
    QCoro::Task<void> checkpoint();
    // The same check for units of writing that run on the database worker one after the other: call the
    // returned function there before each unit. It blocks that thread for the read of the stored session and
    // needs the guard (not the run) to outlive it. Throws SyncStopped when no run is under way.
    std::function<void()> workerCheckpoint() const;
    // Completes once no run is under way (at once when none is).
    QCoro::Task<void> finished();

private:
    class EndAwaiter;

    CacheManager& m_cache;
    std::optional<SyncSession> m_session;
    std::atomic<bool> m_cancelled = false;
    CallCancellation m_calls;
    std::vector<std::coroutine_handle<>> m_waiting;
    QObject m_resumeContext;
};

} // namespace tavrin
