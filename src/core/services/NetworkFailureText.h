#pragma once

#include <QList>
#include <QNetworkReply>
#include <QSslError>
#include <QString>
#include <QUrl>

namespace tavrin {

// The operator's text for a call that broke before a reply came: what happened, at which address (scheme,
// host and port; never a path, query or user) and what to check, in Turkish.
class NetworkFailureText {
public:
    enum class Timeout { connect, receive };

    // `sslErrors`: what the certificate check found, when the failure is a refused TLS handshake.
    static QString describe(QNetworkReply::NetworkError error, const QUrl& url,
                            const QList<QSslError>& sslErrors = {});
    static QString timeout(Timeout which, const QUrl& url);
    // "https://backoffice.example:8443".
    static QString address(const QUrl& url);
};

} // namespace tavrin
