#pragma once

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent>
#include <exception>
#include <optional>
#include <type_traits>

namespace tavrin {

// Runs `work` on the global thread pool and resumes the awaiting coroutine with its result. An exception is
// carried out by hand and rethrown as it was: QFuture would wrap it and lose its type and text.
template <typename F> QCoro::Task<std::invoke_result_t<F&>> onPoolThread(F work) {
    using Result = std::invoke_result_t<F&>;
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    QFuture<Outcome> running = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    });
    Outcome outcome = co_await running;
    if (outcome.error) {
        std::rethrow_exception(outcome.error);
    }
    co_return std::move(*outcome.value);
}

} // namespace tavrin
