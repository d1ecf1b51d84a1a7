#include "app/theme/AppAssets.h"

#include <QDebug>

// Resources live in a static archive for the tests; referencing them keeps the linker from dropping them.
static void initAssetResources() {
    Q_INIT_RESOURCE(assets);
}

namespace tavrin {

QPixmap AppAssets::logo() {
    return logoFrom(QString::fromLatin1(kLogoPath), QString::fromLatin1(kAppIconPath));
}

QPixmap AppAssets::appIcon() {
    initAssetResources();
    return QPixmap(QString::fromLatin1(kAppIconPath));
}

QPixmap AppAssets::logoFrom(const QString& logoPath, const QString& fallbackPath) {
    initAssetResources();
    QPixmap logo(logoPath);
    if (logo.isNull()) {
        qDebug().noquote() << QStringLiteral(
                                  "[AppAssets] Logo yüklenemedi, uygulama simgesi kullanılıyor: ") +
                                  logoPath;
        logo = QPixmap(fallbackPath);
    }
    return logo;
}

} // namespace tavrin
