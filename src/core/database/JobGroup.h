#pragma once

#include <QString>
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrin {

// The error a job's awaiter gets when the job was dropped before its turn: nothing of it ran.
class JobDropped : public std::runtime_error {
public:
    JobDropped()
        : std::runtime_error("the job was dropped before it ran") {}
};

// Given with a job (DatabaseManager::run): the job runs only if the ticket is still valid at its turn.
class JobTicket {
public:
    bool dropped() const { return m_dropped.load(std::memory_order_acquire); }
    void drop() { m_dropped.store(true, std::memory_order_release); }

private:
    std::atomic<bool> m_dropped = false;
};

// The queued jobs of one page (the database viewer, the table browser) that it may stop needing: a newer
// search makes the older ones still queued useless, and a page that closes needs none of its jobs. Lives
// on the page's thread.
class JobGroup {
public:
    JobGroup() = default;
    ~JobGroup(); // drops every ticket given
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    // A ticket dropped with the group.
    std::shared_ptr<const JobTicket> ticket();
    // The same, and the ticket given last for `kind` is dropped: only the latest job of a kind runs.
    std::shared_ptr<const JobTicket> replacing(const QString& kind);
    // Every ticket given so far; the jobs already running end as they would.
    void dropAll();

private:
    std::shared_ptr<JobTicket> newTicket();

    std::vector<std::weak_ptr<JobTicket>> m_tickets;
    std::map<QString, std::weak_ptr<JobTicket>> m_latest;
};

} // namespace tavrin
