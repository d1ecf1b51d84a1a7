/*
 * Gathers stateless helpers that give the panels their labels, icons, fonts and buttons. Text goes
 * through styledLabel() or ElidedTextLabel, and glyphs through MaterialIcon. Both button builders
 * differ only in the widget they create and then pass it to decorate(), which adds the icon, focus
 * rule and click action. A widget built without a parent belongs to the caller until a layout or
 * parent takes it.
 */
#include "app/features/scanner/view/widgets/ScannerStyle.h"

#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/theme/AppTheme.h"
#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/RaisedButton.h"
#include "app/widgets/text/StyledLabel.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace tavrin {

// The alpha is replaced, not multiplied: a half-transparent colour faded to 0.08 ends at 0.08, not
// 0.04.
QColor ScannerStyle::faded(const QColor& color, qreal opacity) {
    QColor c = color;
    c.setAlphaF(static_cast<float>(opacity));
    return c;
}

QString ScannerStyle::css(const QColor& color) {
    return AppTheme::cssColor(color);
}

QLabel* ScannerStyle::label(const QString& text, const TextStyle& style, QWidget* parent) {
    return styledLabel(text, style, parent);
}

ElidedTextLabel* ScannerStyle::elidedLine(const QString& text, const TextStyle& style, QWidget* parent) {
    auto* line = new ElidedTextLabel(text, 1, parent);
    line->setFont(style.font());
    line->setColor(style.color);
    return line;
}

QLabel* ScannerStyle::iconLabel(char16_t codePoint, int pixelSize, const QColor& color, QWidget* parent) {
    QLabel* label = MaterialIcon::label(codePoint, pixelSize, color, parent);
    // The fixed square keeps the surrounding layout independent of the glyph's own metrics.
    label->setFixedSize(pixelSize, pixelSize);
    return label;
}

QIcon ScannerStyle::glyphIcon(char16_t codePoint, int pixelSize, const QColor& color) {
    const qreal scale = 2.0; // sharp on high-density screens
    // For a pixelSize of 20 the pixmap holds 40 x 40 device pixels. With the ratio set before
    // painting, the painter still works in 20 x 20 logical units, so font and rectangle below use
    // pixelSize unscaled.
    QPixmap pixmap(QSize(pixelSize, pixelSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setFont(MaterialIcon::font(pixelSize));
    painter.setPen(color);
    painter.drawText(QRect(0, 0, pixelSize, pixelSize), Qt::AlignCenter, MaterialIcon::text(codePoint));
    // Painting has to end before the pixmap is copied into the icon, as the painter would
    // otherwise still be active on it.
    painter.end();
    return QIcon(pixmap);
}

QFont ScannerStyle::monospace(int pixelSize, int weight) {
    return FontLoader::monospace(pixelSize, weight);
}

QLabel* ScannerStyle::monospaceLabel(const QString& text, const TextStyle& style, QWidget* parent) {
    QLabel* label = styledLabel(text, style, parent);
    // Must follow styledLabel(), whose font this replaces; the colour from the style stays.
    label->setFont(monospace(style.pixelSize, style.weight));
    return label;
}

namespace {

// Icon, focus and action of a push button of the kiosk screen.
QPushButton* decorate(QPushButton* button, const QString& objectName, char16_t icon, const QColor& iconColor,
                      std::function<void()> onClick) {
    constexpr int kIconSize = 20;
    button->setObjectName(objectName);
    button->setIcon(ScannerStyle::glyphIcon(icon, kIconSize, iconColor));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setCursor(Qt::PointingHandCursor);
    // A button that kept the focus would take the scanner's Space and Enter (a second camera dialog...).
    button->setFocusPolicy(Qt::NoFocus);
    // The button is also the connection's context, so the stored action is released with it. An
    // empty std::function would throw when called, hence the test inside.
    QObject::connect(button, &QPushButton::clicked, button, [onClick = std::move(onClick)] {
        if (onClick) {
            onClick();
        }
    });
    return button;
}

} // namespace

QPushButton* ScannerStyle::button(const QString& objectName, const QString& text, char16_t icon,
                                  const QColor& iconColor, const QString& styleSheet,
                                  std::function<void()> onClick) {
    auto* button = new QPushButton(text);
    button->setStyleSheet(styleSheet);
    return decorate(button, objectName, icon, iconColor, std::move(onClick));
}

QPushButton* ScannerStyle::raisedButton(const QString& objectName, const QString& text, char16_t icon,
                                        std::function<void()> onClick) {
    return decorate(new RaisedButton(text), objectName, icon,
                    AppTheme::lightTheme().elevatedButton.foreground, std::move(onClick));
}

void ScannerStyle::setTextColor(QWidget* widget, const QColor& color) {
    // Changing a copy of the widget's palette leaves its other roles as they were. WindowText is
    // the role a QLabel draws with, and a colour from a style sheet would take precedence over it.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace tavrin
