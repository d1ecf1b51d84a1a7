/*
 * Makes fonts and labels that draw icons as characters of the icon font. The family name is read
 * at each call, so FontLoader::loadEmbeddedFonts() should have run first.
 */
#include "app/widgets/MaterialIcon.h"

#include "app/theme/FontLoader.h"

#include <QLabel>

namespace tavrin {

QFont MaterialIcon::font(int pixelSize) {
    QFont f(FontLoader::iconFamily());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

QLabel* MaterialIcon::label(char16_t codePoint, int pixelSize, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(text(codePoint), parent);
    label->setFont(font(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    QPalette palette = label->palette();
    // QLabel draws its text in the WindowText role.
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace tavrin
