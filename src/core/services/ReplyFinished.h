#pragma once

#include <QNetworkReply>
#include <QPointer>
#include <coroutine>

namespace tavrin {

// `co_await ReplyFinished(reply)` resumes once the reply has finished (at once if it already has). It keeps
// the network code on QCoro's header-only part, the one every platform's build of the kiosk has.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply* reply)
        : m_reply(reply) {}

    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> awaiting);
    void await_resume() const noexcept {}

private:
    QPointer<QNetworkReply> m_reply;
};

} // namespace tavrin
