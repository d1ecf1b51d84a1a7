#include "app/theme/FontLoader.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

// Pixels that show ink (darker than the light background).
int inkOf(IconButton& button) {
    const QImage image = button.grab().toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += image.pixelColor(x, y).lightness() < 160 ? 1 : 0;
        }
    }
    return ink;
}

// The header's gear is outlined: the filled glyph's contour only, its body left open.
TEST(IconButtonTest, AnOutlinedIconShowsOnlyItsContour) {
    FontLoader::loadEmbeddedFonts();
    IconButton filled(IconButton::Look{icons::settings, QColor(0xFF475569), Qt::transparent, 48, 30});
    IconButton outlined(IconButton::Look{icons::settings, QColor(0xFF475569), Qt::transparent, 48, 30, 1.8});
    for (IconButton* b : {&filled, &outlined}) {
        b->resize(48, 48);
    }
    const int full = inkOf(filled);
    const int contour = inkOf(outlined);
    ASSERT_GT(full, 200);
    EXPECT_LT(contour, full * 7 / 10) << "the body is not filled";
    EXPECT_GT(contour, full / 5) << "the contour is drawn";
}

} // namespace
} // namespace tavrin
