#include "app/widgets/MaterialIcon.h"

#include "app/theme/FontLoader.h"

namespace tavrin {

QFont MaterialIcon::font(int pixelSize) {
    QFont f(FontLoader::iconFamily());
    f.setPixelSize(pixelSize);
    f.setStyleStrategy(QFont::NoFontMerging);
    return f;
}

} // namespace tavrin
