#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace tavrin {

// Runs `work` on the global thread pool and resumes the awaiting coroutine with its result. An exception is
// carried out by hand and rethrown as it was: QFuture would wrap it and lose its type and text. The outcome
// travels behind a pointer, as a future hands out copies of its result.
template <typename F> QCoro::Task<std::invoke_result_t<F&>> onPoolThread(F work) {
    using Result = std::invoke_result_t<F&>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    QFuture<std::shared_ptr<Outcome>> running = QtConcurrent::run([work = std::move(work)]() mutable {
        auto outcome = std::make_shared<Outcome>();
        try {
            outcome->value.emplace(work());
        } catch (...) {
            outcome->error = std::current_exception();
        }
        return outcome;
    });
    const std::shared_ptr<Outcome> outcome = co_await running;
    if (outcome->error) {
        std::rethrow_exception(outcome->error);
    }
    co_return std::move(*outcome->value);
}

// Lets a pool thread free `value` (a page of records, say): freeing many small allocations takes time the
// calling thread is better without.
template <typename T> void releaseOnPoolThread(T value) {
    QThreadPool::globalInstance()->start(
        [value = std::move(value)]() mutable { T released = std::move(value); });
}

} // namespace tavrin
