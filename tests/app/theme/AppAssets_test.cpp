/*
 * Checks that both embedded pictures load and that a missing logo file yields the icon, which is
 * recognised by its size.
 */
#include "app/theme/AppAssets.h"

#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(AppAssets, LogoAndIconAreEmbeddedAndTheIconStandsInForAMissingLogo) {
    const QPixmap logo = AppAssets::logo();
    const QPixmap icon = AppAssets::appIcon();
    ASSERT_FALSE(logo.isNull());
    ASSERT_FALSE(icon.isNull());
    // The fallback check compares sizes, so it tells the two apart only while they differ.
    EXPECT_NE(logo.size(), icon.size()) << "two different drawings";
    const QPixmap fallback = AppAssets::logoFrom(":/assets/missing.png", AppAssets::kAppIconPath);
    EXPECT_EQ(fallback.size(), icon.size());
}

} // namespace
} // namespace tavrin
