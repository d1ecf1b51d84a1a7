#pragma once

#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <optional>

namespace tavrin {

// Which addresses the kiosk may talk to and with which certificates. Passwords and tokens travel in request
// bodies and headers, so plain http is allowed only to the machine itself.
class TransportSecurity {
public:
    // None when the address may be used; otherwise the Turkish reason it is refused. `allowPlainHttp` (the
    // deployment's explicit choice) lets plain http reach other hosts too.
    static std::optional<QString> refusalReason(const QUrl& url, bool allowPlainHttp);
    static bool isLoopbackHost(const QString& host);

    // The system's trusted CAs plus those of caFile and of the file named by SSL_CERT_FILE (PEM), with peer
    // verification always on. Throws std::runtime_error with a Turkish text when either is set but holds no
    // readable certificate.
    static QSslConfiguration sslConfiguration(const QString& caFile);
};

} // namespace tavrin
