/*
 * Ties a run's permission to go on to a cancel flag and to the session stored on disk. begin()
 * records the session, call() and the checkpoints throw SyncStopped once the run may not continue,
 * and end() clears the state and wakes the waiters. The flag is tested before and after each wait,
 * because a cancel can arrive in between.
 */
#include "core/services/SyncRunGuard.h"

#include "core/cache/CacheManager.h"
#include "core/services/SyncStopped.h"

namespace tavrin {

// Parks a coroutine in m_waiting while a session is set; end() takes the handles out and queues
// their resumption.
class SyncRunGuard::EndAwaiter {
public:
    explicit EndAwaiter(SyncRunGuard& guard)
        : m_guard(guard) {}
    bool await_ready() const noexcept { return !m_guard.isRunning(); }
    void await_suspend(std::coroutine_handle<> waiting) { m_guard.m_waiting.push_back(waiting); }
    void await_resume() const noexcept {}

private:
    SyncRunGuard& m_guard;
};

namespace {

// What the preferences file holds while the run's session is still the signed-in one.
StoredSession storedForm(const SyncSession& session) {
    return StoredSession{session.token, session.company, session.branch};
}

void requireSame(const StoredSession& stored, const StoredSession& expected) {
    if (stored != expected) {
        throw SyncStopped("session changed");
    }
}

} // namespace

SyncRunGuard::SyncRunGuard(CacheManager& cache)
    : m_cache(cache) {}

void SyncRunGuard::begin(SyncSession session) {
    m_session = std::move(session);
    m_cancelled = false;
    m_calls.reset();
}

// The flag is set before the calls are cancelled, so a call that resumes because of the abort
// already finds it and throws.
void SyncRunGuard::cancel() {
    m_cancelled = true;
    m_calls.cancel();
}

QCoro::Task<RawResponse> SyncRunGuard::call(BaseService& base, QString path, nlohmann::ordered_json body,
                                            BaseService::BodyReader reader) {
    if (!m_session || m_cancelled) {
        throw SyncStopped("cancelled");
    }
    auto posting = base.post(std::move(path), std::move(body), true, std::move(reader), &m_calls);
    RawResponse reply = co_await posting;
    if (m_cancelled) {
        throw SyncStopped("cancelled");
    }
    co_return reply;
}

void SyncRunGuard::end() {
    m_session.reset();
    m_cancelled = false;
    m_calls.reset();
    // Resumed from the event loop, not from inside the ending run's own frame.
    for (std::coroutine_handle<> waiting : std::exchange(m_waiting, {})) {
        QMetaObject::invokeMethod(
            &m_resumeContext, [waiting] { waiting.resume(); }, Qt::QueuedConnection);
    }
}

QCoro::Task<void> SyncRunGuard::checkpoint() {
    if (!m_session || m_cancelled) {
        throw SyncStopped("cancelled");
    }
    // Copied before the wait, because end() may reset m_session while the disk is being read.
    const StoredSession expected = storedForm(*m_session);
    auto reading = m_cache.readSessionFromDisk();
    const StoredSession stored = co_await reading;
    if (m_cancelled || !m_session) {
        throw SyncStopped("cancelled");
    }
    requireSame(stored, expected);
}

std::function<void()> SyncRunGuard::workerCheckpoint() const {
    if (!m_session || m_cancelled) {
        throw SyncStopped("cancelled");
    }
    // The function carries its own copy of the expected session, so the worker thread does not
    // read m_session, which has no lock. The cancel flag it reads through the guard is atomic.
    return [this, expected = storedForm(*m_session)] {
        if (m_cancelled) {
            throw SyncStopped("cancelled");
        }
        const StoredSession stored = m_cache.readSessionFromDiskBlocking();
        // Catches a cancel that came during the blocking read, even if the stored session still
        // matches.
        if (m_cancelled) {
            throw SyncStopped("cancelled");
        }
        requireSame(stored, expected);
    };
}

QCoro::Task<void> SyncRunGuard::finished() {
    EndAwaiter ending(*this);
    co_await ending;
}

} // namespace tavrin
