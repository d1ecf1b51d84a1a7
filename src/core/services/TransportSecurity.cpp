/*
 * Judges whether a server address may be contacted, from the URL alone, and builds the TLS
 * settings for connections, adding configured certificate files to the default CAs.
 */
#include "core/services/TransportSecurity.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <stdexcept>

namespace tavrin {

bool TransportSecurity::isLoopbackHost(const QString& host) {
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // Only a literal IP address parses here; any other host name gives a null address and counts
    // as remote, since no name lookup is made.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::optional<QString> TransportSecurity::refusalReason(const QUrl& url, bool allowPlainHttp) {
    if (!url.isValid() || url.host().isEmpty()) {
        return QStringLiteral("Geçersiz sunucu adresi: %1").arg(url.toDisplayString());
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https")) {
        return std::nullopt;
    }
    // Plain http to a loopback host passes even with allowPlainHttp false; for other hosts the
    // flag decides. Other schemes fall through to the last refusal.
    if (scheme == QLatin1String("http") && (allowPlainHttp || isLoopbackHost(url.host()))) {
        return std::nullopt;
    }
    if (scheme == QLatin1String("http")) {
        return QStringLiteral(
                   "Güvenli olmayan bağlantı reddedildi: %1 adresine yalnızca https ile bağlanılabilir "
                   "(şifresiz bağlantı gerekiyorsa allow_plain_http ayarı).")
            .arg(url.host());
    }
    return QStringLiteral("Desteklenmeyen bağlantı türü: %1").arg(url.scheme());
}

namespace {

QList<QSslCertificate> certificatesOf(const QString& path, const QString& origin) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    // A missing file and one without a PEM certificate both give an empty list. Throwing stops the
    // setup here, rather than letting connections fail later for want of the CA.
    if (certificates.isEmpty()) {
        throw std::runtime_error(
            QStringLiteral("Sertifika dosyası okunamadı: %1 (%2)").arg(path, origin).toStdString());
    }
    return certificates;
}

} // namespace

QSslConfiguration TransportSecurity::sslConfiguration(const QString& caFile) {
    // A copy of the process default, so the changes below stay in the returned value. Certificates
    // are added to its list and replace none.
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!caFile.isEmpty()) {
        config.addCaCertificates(certificatesOf(caFile, QStringLiteral("ca_file")));
    }
    // The standard variable other programs on the machine follow too; Qt reads only the system folders.
    const QString standardFile = qEnvironmentVariable("SSL_CERT_FILE");
    // An unset variable and an empty one are treated alike; when both files are given, the
    // certificates of both are added.
    if (!standardFile.isEmpty()) {
        config.addCaCertificates(certificatesOf(standardFile, QStringLiteral("SSL_CERT_FILE")));
    }
    return config;
}

} // namespace tavrin
