/*
 * Runs posted closures one at a time on a single thread. Callers change the shared state under
 * m_mutex and wake loop(), which takes a job out under that lock and runs it unlocked, so a job
 * can itself post or call whenIdle.
 */
#include "core/database/DatabaseWorker.h"

#include <utility>

namespace tavrin {

// The thread starts in this initialiser and uses the other fields at once, so m_thread must stay
// the last member declared.
DatabaseWorker::DatabaseWorker()
    : m_thread([this] { loop(); }) {}

DatabaseWorker::~DatabaseWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void DatabaseWorker::post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

bool DatabaseWorker::isCurrentThread() const {
    return std::this_thread::get_id() == m_thread.get_id();
}

void DatabaseWorker::whenIdle(std::chrono::milliseconds delay, std::function<void()> onIdle) {
    std::lock_guard lock(m_mutex);
    m_idleDelay = delay;
    m_onIdle = std::move(onIdle);
}

void DatabaseWorker::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            const auto ready = [this] {
                return m_stopping || !m_jobs.empty();
            };
            if (!m_onIdle) {
                m_wake.wait(lock, ready);
            } else if (!m_wake.wait_for(lock, m_idleDelay, ready) || m_jobs.empty()) {
                // Clearing m_onIdle makes it run once; when stopping, the next pass finds no job
                // and returns.
                job = std::exchange(m_onIdle, nullptr); // nothing came, or the worker stops
            }
            if (!job) {
                if (m_jobs.empty()) {
                    return;
                }
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
        }
        job();
    }
}

} // namespace tavrin
