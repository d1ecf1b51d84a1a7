#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tavrin {

// The one background thread that owns the database connection. Jobs run one at a time in the order
// posted, so a transaction holds every later statement until it ends.
class DatabaseWorker {
public:
    DatabaseWorker();
    ~DatabaseWorker(); // runs the jobs already posted, then stops
    DatabaseWorker(const DatabaseWorker&) = delete;
    DatabaseWorker& operator=(const DatabaseWorker&) = delete;

    void post(std::function<void()> job);
    bool isCurrentThread() const;
    // From a job: `onIdle` runs on this thread once no job has been waiting for `delay` (or at once when
    // the worker stops), unless a later call replaced it. It runs at most once per call.
    void whenIdle(std::chrono::milliseconds delay, std::function<void()> onIdle);

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::function<void()> m_onIdle;
    std::chrono::milliseconds m_idleDelay{0};
    std::thread m_thread;
};

} // namespace tavrin
