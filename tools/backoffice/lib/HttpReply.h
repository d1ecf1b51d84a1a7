#pragma once

#include <QByteArray>
#include <nlohmann/json_fwd.hpp>

namespace tavrin {

// One HTTP answer as it goes on the wire. The status line is written by hand so that any reason phrase,
// an empty one included, can be sent.
struct HttpReply {
    int status = 200;
    bool customReason = false; // false: the standard phrase of the status
    QByteArray reason;
    QByteArray contentType = "application/json; charset=utf-8";
    QByteArray body;

    static HttpReply json(int status, const nlohmann::ordered_json& value);
    static HttpReply rawJson(int status, QByteArray body);
    // {"message": text} with the given status.
    static HttpReply message(int status, const QString& text);
    static QByteArray standardReason(int status);

    QByteArray reasonPhrase() const { return customReason ? reason : standardReason(status); }
    QByteArray head(qint64 contentLength) const;
    QByteArray toBytes() const { return head(body.size()) + body; }
};

} // namespace tavrin
