/*
 * Drives a coroutine task from ordinary, non-coroutine test code. awaitTask() starts capture(),
 * which puts the task's value or exception into a shared Outcome, and it spins a local event loop
 * only when the task is still pending. capture() then ends that loop through the pointer kept in
 * the Outcome.
 */
#pragma once

// Runs a QCoro task to completion on a local event loop with a time-out and rethrows its exception.
// (QCoro::waitFor hangs forever when the task throws.)

#include <QCoroTask>
#include <QEventLoop>
#include <QTimer>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace tavrin::test {

namespace detail {

template <typename T> struct Outcome {
    // The optional spares T a default constructor; void has no value to store, so a bool takes its
    // place.
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> value{};
    std::exception_ptr error;
    bool done = false;
    QEventLoop* loop = nullptr;
};

template <typename T> QCoro::Task<void> capture(QCoro::Task<T> task, std::shared_ptr<Outcome<T>> out) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            out->value = true;
        } else {
            out->value.emplace(co_await std::move(task));
        }
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
    if (out->loop != nullptr) {
        out->loop->quit();
    }
}

} // namespace detail

struct TaskTimeout : std::runtime_error {
    TaskTimeout()
        : std::runtime_error("task did not finish in time") {}
};

template <typename T> T awaitTask(QCoro::Task<T> task, int timeoutMs = 15000) {
    // Shared with the coroutine, so a task that resumes after the time-out still has somewhere to
    // write.
    auto out = std::make_shared<detail::Outcome<T>>();
    auto runner = detail::capture<T>(std::move(task), out);
    if (!out->done) {
        QEventLoop loop;
        out->loop = &loop;
        QTimer::singleShot(timeoutMs, &loop, [&loop] { loop.exit(1); });
        loop.exec();
        // The loop dies with this block; a late finish must find null here.
        out->loop = nullptr;
    }
    if (!out->done) {
        throw TaskTimeout();
    }
    if (out->error) {
        std::rethrow_exception(out->error);
    }
    if constexpr (!std::is_void_v<T>) {
        return std::move(*out->value);
    }
}

} // namespace tavrin::test
