/*
 * Builds replies and writes out their status line and headers. message goes through json, and json
 * through rawJson, so all three share the default JSON content type. The status code decides the
 * phrase unless the reply carries its own.
 */
#include "HttpReply.h"

#include <QString>
#include <nlohmann/json.hpp>

namespace tavrin {

HttpReply HttpReply::json(int status, const nlohmann::ordered_json& value) {
    return rawJson(status, QByteArray::fromStdString(value.dump()));
}

HttpReply HttpReply::rawJson(int status, QByteArray body) {
    HttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    return reply;
}

HttpReply HttpReply::message(int status, const QString& text) {
    return json(status, nlohmann::ordered_json{{"message", text.toStdString()}});
}

QByteArray HttpReply::standardReason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 429:
        return "Too Many Requests";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        // A code without an entry above still gets a phrase: 418 gives "Status 418".
        return "Status " + QByteArray::number(status);
    }
}

// The length is a parameter, so a caller can announce a size without holding that body here. With
// an empty phrase the space after the code remains.
QByteArray HttpReply::head(qint64 contentLength) const {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase() + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(contentLength) + "\r\n";
    // The blank line ends the headers; the body must follow it directly.
    out += "\r\n";
    return out;
}

} // namespace tavrin
