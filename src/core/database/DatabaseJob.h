#pragma once

#include "core/database/Executor.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace tavrin {

class JobTicket;

enum class JobMode {
    plain,       // the work as it is
    transaction, // inside BEGIN IMMEDIATE .. COMMIT, rolled back on any error
    sharedUnit,  // one unit of a chain whose units share commits (JobScheduler)
    close,       // closes the connection; the next job opens it again
};

// One unit of work for a connection's thread and the coroutine waiting for it.
struct QueuedJob {
    struct State {
        std::exception_ptr error;
    };
    std::function<void(Executor&)> body;
    JobMode mode = JobMode::plain;
    std::shared_ptr<State> state;
    std::coroutine_handle<> resume;
    std::shared_ptr<const JobTicket> ticket; // none: the job always runs
};

// Where jobs go: the write connection's scheduler, or the lookups' own connection. The job's coroutine is
// resumed on the thread that made the database manager, with the job's error in its state, if any.
class JobQueue {
public:
    virtual void submit(QueuedJob job) = 0;

protected:
    ~JobQueue() = default;
};

// Awaits `work` on a queue; its result or its error comes back in the awaiting coroutine.
template <typename R> class WorkAwaiter {
public:
    WorkAwaiter(JobQueue& queue, std::function<R(Executor&)> work, JobMode mode,
                std::shared_ptr<const JobTicket> ticket = nullptr)
        : m_queue(queue)
        , m_work(std::move(work))
        , m_mode(mode)
        , m_ticket(std::move(ticket))
        , m_state(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> resume) {
        auto body = [state = m_state, work = std::move(m_work)](Executor& executor) {
            if constexpr (std::is_void_v<R>) {
                work(executor);
                state->value = true;
            } else {
                state->value.emplace(work(executor));
            }
        };
        m_queue.submit(QueuedJob{std::move(body), m_mode, m_state, resume, std::move(m_ticket)});
    }
    R await_resume() {
        if (m_state->error) {
            std::rethrow_exception(m_state->error);
        }
        if constexpr (!std::is_void_v<R>) {
            return std::move(*m_state->value);
        }
    }

private:
    struct State : QueuedJob::State {
        std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> value{};
    };

    JobQueue& m_queue;
    std::function<R(Executor&)> m_work;
    JobMode m_mode;
    std::shared_ptr<const JobTicket> m_ticket;
    std::shared_ptr<State> m_state;
};

} // namespace tavrin
