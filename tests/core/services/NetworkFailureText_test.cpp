#include "core/services/NetworkFailureText.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

// Failures the test machine cannot cause on loopback (a name that does not resolve, a dropped network) keep
// the same shape as those the service tests cause for real: Turkish, the address, a hint.
TEST(NetworkFailureTextTest, EveryKindNamesTheAddressWithoutPathOrUserAndAHint) {
    const QUrl url(
        QStringLiteral("https://kiosk:secret@backoffice.example:8443/v2.8.1/api/op-Users/login?x=1"));
    struct Case {
        QNetworkReply::NetworkError error;
        const char* start;
        const char* hint;
    };
    const Case cases[] = {
        {QNetworkReply::HostNotFoundError,
         "Sunucu bulunamadı (https://backoffice.example:8443): ", "api_url"},
        {QNetworkReply::ConnectionRefusedError,
         "Sunucuya bağlanılamadı (https://backoffice.example:8443): ", "api_url"},
        {QNetworkReply::SslHandshakeFailedError,
         "Sunucunun sertifikasına güvenilmiyor (https://backoffice.example:8443): ", "ca_file"},
        {QNetworkReply::TemporaryNetworkFailureError, "Ağ bağlantısı yok (https://backoffice.example:8443).",
         "denetleyin"},
        {QNetworkReply::ProxyConnectionRefusedError,
         "Sunucuya ulaşılamadı (https://backoffice.example:8443): ağ hatası ProxyConnectionRefusedError.",
         "denetleyin"},
    };
    for (const Case& c : cases) {
        const QString text = NetworkFailureText::describe(c.error, url);
        EXPECT_TRUE(text.startsWith(QString::fromUtf8(c.start))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.hint))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("secret")) || text.contains(QStringLiteral("op-Users")))
            << text.toStdString();
    }
}

} // namespace
} // namespace tavrin
