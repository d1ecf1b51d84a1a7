/*
 * Draws a rounded card with the company, the branch and the build version, and a logo beside them
 * if one loads. The constructor creates the company and branch labels empty and leaves their text
 * to refresh, which reads the cache anew, so the owner has to call refresh when the stored names
 * may have changed. The version is set once.
 */
#include "app/features/settings/view/SettingsInfoCard.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/features/settings/view/SettingsStyle.h"
#include "app/theme/AppAssets.h"
#include "app/widgets/text/StyledLabel.h"
#include "core/cache/CacheManager.h"
#include "core/utils/BuildVersion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

namespace {
constexpr int kLogoHeight = 38;
constexpr qreal kRadius = 14;

// Treats a missing value and an empty one alike, so a label never ends in a bare "Firma: ".
QString orDash(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}
} // namespace

SettingsInfoCard::SettingsInfoCard(CacheManager& cache, QWidget* parent)
    : QWidget(parent)
    , m_cache(cache) {
    setObjectName(QStringLiteral("settingsInfoCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto* lines = new QVBoxLayout;
    lines->setSpacing(4);
    m_firma = styledLabel(QString(), {16, QFont::Bold, AppTheme::palette().slate900}, this);
    m_firma->setObjectName(QStringLiteral("settingsFirmaLine"));
    m_firma->setWordWrap(true);
    m_sube = styledLabel(QString(), {14, QFont::Medium, AppTheme::palette().slate500}, this);
    m_sube->setObjectName(QStringLiteral("settingsSubeLine"));
    m_sube->setWordWrap(true);
    // The build, for a service call ("which version is on this kiosk?").
    auto* version = styledLabel(QStringLiteral("Sürüm: ") + QString::fromUtf8(buildVersion()),
                                {12, QFont::Normal, AppTheme::palette().slate500}, this);
    version->setObjectName(QStringLiteral("settingsVersionLine"));
    lines->addWidget(m_firma);
    lines->addWidget(m_sube);
    lines->addWidget(version);
    row->addLayout(lines, 1);

    // Only the logo: when it cannot be loaded the place stays empty (no stand-in picture here).
    const QPixmap logo = AppAssets::logoFrom(QString::fromLatin1(AppAssets::kLogoPath), QString());
    if (!logo.isNull()) {
        auto* picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("settingsInfoLogo"));
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels and then marked with the ratio: at 2 the logo is 76 pixels high
        // and shown 38 units high.
        QPixmap scaled = logo.scaledToHeight(qRound(kLogoHeight * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        picture->setPixmap(scaled);
        // Caps the space taken from the text lines. As the contents are not scaled, a wider logo
        // is cut off at the label's edge instead of being squeezed.
        picture->setMaximumWidth(160);
        picture->setScaledContents(false);
        row->addWidget(picture, 0, Qt::AlignVCenter);
    }
    // Needs both labels, so it runs after they have been created.
    refresh();
}

QString SettingsInfoCard::firmaLine(const std::optional<QString>& firmaName) {
    return QStringLiteral("Firma: ") + orDash(firmaName);
}

// A name "Merkez" with id 12 gives "Şube: Merkez (ID: 12)"; with neither it reads "Şube: - (ID:
// -)". The id is tested for presence, not for its value, so 0 is printed as 0.
QString SettingsInfoCard::subeLine(const std::optional<QString>& subeName, std::optional<qint64> subeId) {
    return QStringLiteral("Şube: ") + orDash(subeName) + QStringLiteral(" (ID: ") +
           (subeId ? QString::number(*subeId) : QStringLiteral("-")) + QStringLiteral(")");
}

void SettingsInfoCard::refresh() {
    m_firma->setText(firmaLine(m_cache.getFirmaName()));
    m_sube->setText(subeLine(m_cache.getSubeName(), m_cache.getSubeId()));
}

void SettingsInfoCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppTheme::palette().slate200, 1));
    p.setBrush(AppTheme::palette().slate50);
    // The one-unit pen is centred on the outline, so half a unit is taken off each side; otherwise
    // the outer half of the border would fall outside the widget and be clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

} // namespace tavrin
