#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <optional>

namespace tavrin {

// The result of an open dialog, awaited with co_await by the code that opened it. Completing resumes the
// waiter from the event loop, never from inside the dialog's own handler; only the first completion counts.
template <typename T> class DialogCompletion {
public:
    void complete(T value) {
        if (m_state->done) {
            return;
        }
        m_state->done = true;
        m_state->value.emplace(std::move(value));
        if (auto waiter = std::exchange(m_state->waiter, {})) {
            QTimer::singleShot(0, QCoreApplication::instance(), [waiter] { waiter.resume(); });
        }
    }
    bool isComplete() const { return m_state->done; }

    auto operator co_await() const {
        struct Awaiter {
            std::shared_ptr<State> state;
            bool await_ready() const noexcept { return state->done; }
            void await_suspend(std::coroutine_handle<> handle) noexcept { state->waiter = handle; }
            T await_resume() { return std::move(*state->value); }
        };
        return Awaiter{m_state};
    }

private:
    struct State {
        bool done = false;
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace tavrin
