/*
 * Builds the centred logo label, which keeps the same height with or without a picture.
 */
#include "app/features/auth/view/AuthViewParts.h"

#include "app/theme/AppAssets.h"

#include <QLabel>

namespace tavrin {

namespace {

constexpr int kLogoHeight = 56;

} // namespace

QLabel* authLogoLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("authLogo"));
    const QPixmap logo = AppAssets::logo();
    if (!logo.isNull()) {
        // The width follows the aspect ratio: a 200 x 112 picture becomes 100 x 56.
        label->setPixmap(logo.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    }
    label->setFixedHeight(kLogoHeight);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace tavrin
