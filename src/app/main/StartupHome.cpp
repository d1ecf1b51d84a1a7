/*
 * Builds a fixed card of labels and icons once, in the constructor. Qt's parent ownership releases
 * the widgets, and nothing is updated or connected afterwards.
 */
#include "app/main/StartupHome.h"

#include "app/widgets/Card.h"
#include "app/widgets/MaterialIcon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// A font carries no colour, so the style's colour goes in through the palette. Starting from the
// label's own palette keeps its other colour roles.
QLabel* styledLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

// The icon is a character in the icon font, so its size is set as a font size and its colour as
// the text colour.
QLabel* iconLabel(char16_t codePoint, int size, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(MaterialIcon::text(codePoint), parent);
    label->setFont(MaterialIcon::font(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

StartupHome::StartupHome(const ThemeData& theme, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("startupHome"));
    auto* outer = new QVBoxLayout(this);
    // With the card's fixed width of 720, the side margins make the layout ask for at least 816.
    outer->setContentsMargins(48, 48, 48, 48);

    auto* card = new Card(theme.card, this);
    card->setObjectName(QStringLiteral("startupCard"));
    card->setFixedWidth(720);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(48, 40, 48, 40);
    column->setSpacing(16);

    column->addWidget(iconLabel(icons::qrCodeScanner, 96, theme.colors.primary, card));
    column->addWidget(styledLabel(QStringLiteral("Vexa Daror Oro Kiosk"), theme.text.headlineLarge, card));
    column->addWidget(styledLabel(QStringLiteral("Hoş geldiniz! Ürün fiyatını görmek için barkodu okutun."),
                                  theme.text.bodyLarge, card));

    auto* iconRow = new QHBoxLayout;
    iconRow->setSpacing(24);
    // This stretch and the one after the loop share the spare width equally, which keeps the icons
    // centred as a group.
    iconRow->addStretch();
    for (char16_t code : {icons::sell, icons::shoppingCart, icons::store, icons::sync, icons::settings}) {
        iconRow->addWidget(iconLabel(code, 40, theme.colors.secondary, card));
    }
    iconRow->addStretch();
    column->addLayout(iconRow);

    // This price and the letters below it are literals; no product is looked up and no number is
    // formatted.
    column->addWidget(styledLabel(QStringLiteral("12.50 ₺"), theme.text.displayMedium, card));
    column->addWidget(styledLabel(QStringLiteral("ğ ş İ ı ö ç ü · Ğ Ş Ö Ç Ü"), theme.text.titleLarge, card));

    outer->addStretch();
    // The alignment keeps the card at its own width in the middle, while the equal stretches above
    // and below centre it vertically.
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch();
}

} // namespace tavrin
