#pragma once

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

private:
    void loop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace tavrin
