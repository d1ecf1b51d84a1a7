#pragma once

#include <QIcon>
#include <QPixmap>

namespace tavrin {

// The kiosk's own pictures, embedded as resources: the logo of the screen headers and the application icon.
class AppAssets {
public:
    static constexpr const char* kLogoPath = ":/assets/vexa-logo-v2.png";
    static constexpr const char* kAppIconPath = ":/assets/app_icon.png";

    // The logo, or the application icon when the logo cannot be loaded.
    static QPixmap logo();
    static QPixmap appIcon();
    // Either picture from a path, or a null pixmap; for tests of the fallback.
    static QPixmap logoFrom(const QString& logoPath, const QString& fallbackPath);
};

} // namespace tavrin
