/*
 * Lets a coroutine wait for a network reply, going straight on when the reply is null or already
 * finished.
 */
#include "core/services/ReplyFinished.h"

namespace tavrin {

bool ReplyFinished::await_ready() const noexcept {
    return !m_reply || m_reply->isFinished();
}

void ReplyFinished::await_suspend(std::coroutine_handle<> awaiting) {
    QObject::connect(
        m_reply, &QNetworkReply::finished, m_reply, [awaiting] { awaiting.resume(); },
        Qt::SingleShotConnection);
}

} // namespace tavrin
