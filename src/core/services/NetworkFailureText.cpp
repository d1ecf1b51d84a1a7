/*
 * Turns a failed network call into a short Turkish text for the operator. describe picks the text
 * by Qt error code, handing timeouts to timeout and refused handshakes to certificateText, which
 * joins the reasons found by certificateProblem. Each text names the server through address, so no
 * path, query or user shows up in a message. The class keeps no state, so its calls need no order.
 */
#include "core/services/NetworkFailureText.h"

#include <QMetaEnum>
#include <QStringList>

namespace tavrin {

namespace {

QString certificateProblem(const QSslError& error) {
    // Several codes can come from one underlying problem and share a text, which lets
    // certificateText merge them.
    switch (error.error()) {
    case QSslError::SelfSignedCertificate:
    case QSslError::SelfSignedCertificateInChain:
        return QStringLiteral("sertifika kendinden imzalı");
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
        return QStringLiteral("sertifikayı veren yetkili tanınmıyor");
    case QSslError::CertificateExpired:
        return QStringLiteral("sertifikanın süresi dolmuş");
    case QSslError::CertificateNotYetValid:
        return QStringLiteral("sertifika henüz geçerli değil (bilgisayarın saatini denetleyin)");
    case QSslError::HostNameMismatch:
        return QStringLiteral("sertifika başka bir sunucu adına verilmiş");
    case QSslError::CertificateRevoked:
        return QStringLiteral("sertifika iptal edilmiş");
    default:
        return QStringLiteral("sertifika doğrulanamadı");
    }
}

QString certificateText(const QUrl& url, const QList<QSslError>& sslErrors) {
    QStringList problems;
    for (const QSslError& error : sslErrors) {
        const QString problem = certificateProblem(error);
        // One bad chain can raise both UnableToGetLocalIssuerCertificate and
        // UnableToVerifyFirstCertificate; the operator then reads that reason once.
        if (!problems.contains(problem)) {
            problems << problem;
        }
    }
    // Happens when the caller passes no errors, as the default argument of describe allows.
    if (problems.isEmpty()) {
        problems << QStringLiteral("güvenli bağlantı kurulamadı");
    }
    // Both values go into one arg call, which fills the places in a single pass, so a percent
    // sequence inside the address is not taken for a placeholder.
    return QStringLiteral(
               "Sunucunun sertifikasına güvenilmiyor (%1): %2. Sunucu kendi sertifika yetkilisini "
               "kullanıyorsa o yetkilinin sertifikasını (PEM) ca_file ayarında ya da SSL_CERT_FILE "
               "ortam değişkeninde belirtin.")
        .arg(NetworkFailureText::address(url), problems.join(QStringLiteral(", ")));
}

} // namespace

QString NetworkFailureText::address(const QUrl& url) {
    // toDisplayString alone would drop only a password, so the user name, path and query are
    // removed first.
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toDisplayString();
}

QString NetworkFailureText::timeout(Timeout which, const QUrl& url) {
    return which == Timeout::connect
               ? QStringLiteral(
                     "Bağlantı zaman aşımı: sunucuya bağlanılamadı (%1). Adresi, ağ bağlantısını ve "
                     "güvenlik duvarını denetleyin.")
                     .arg(address(url))
               : QStringLiteral(
                     "Yanıt zaman aşımı: sunucu zamanında yanıt vermedi (%1). Sunucu yoğun olabilir; "
                     "biraz sonra yeniden deneyin.")
                     .arg(address(url));
}

QString NetworkFailureText::describe(QNetworkReply::NetworkError error, const QUrl& url,
                                     const QList<QSslError>& sslErrors) {
    const QString where = address(url);
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral(
                   "Sunucuya bağlanılamadı (%1): bağlantı reddedildi. Sunucunun çalıştığını, adresi "
                   "ve bağlantı noktasını (api_url ayarı) denetleyin.")
            .arg(where);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Sunucu bulunamadı (%1): bu ad çözümlenemedi. Adresi (api_url ayarı) ve ağ "
                              "bağlantısını denetleyin.")
            .arg(where);
    // Told as a connection timeout; the receive text is reachable only through timeout itself.
    case QNetworkReply::TimeoutError:
        return timeout(Timeout::connect, url);
    // The only case that reads sslErrors.
    case QNetworkReply::SslHandshakeFailedError:
        return certificateText(url, sslErrors);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Sunucu bağlantıyı yanıt vermeden kapattı (%1). Biraz sonra yeniden deneyin; "
                              "sürerse adresin arka ofisi gösterdiğini denetleyin.")
            .arg(where);
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("Ağ bağlantısı yok (%1). Kabloyu ya da kablosuz bağlantıyı denetleyin.")
            .arg(where);
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("İstek iptal edildi (%1).").arg(where);
    default:
        break;
    }
    // valueToKey returns null for a value the enum does not name; the bare number is shown then,
    // so the message still identifies the error.
    const char* kind = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return QStringLiteral("Sunucuya ulaşılamadı (%1): ağ hatası %2. Ağ bağlantısını denetleyin.")
        .arg(where, kind != nullptr ? QString::fromLatin1(kind) : QString::number(error));
}

} // namespace tavrin
