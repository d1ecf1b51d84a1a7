/*
 * Tests how a picture frame moves between loading, picture and fallback as it is given addresses.
 * A local picture server supplies good and broken files, and the loaders of one test share a
 * temporary cache folder, so a second loader behaves like the program after a restart. Fetches
 * finish in the event loop, which is why the tests wait on a condition instead of reading the
 * result straight away.
 */
#include "AwaitTask.h"
#include "PictureServer.h"
#include "app/features/scanner/view/widgets/PictureFrame.h"
#include "core/services/ProductImageLoader.h"

#include <QTest>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

using Content = PictureFrame::Content;

class PictureFrameTest : public ::testing::Test {
protected:
    // Each call gives a loader with nothing in memory but the same folder on disk, so whatever it
    // has at once must come from there.
    std::unique_ptr<ProductImageLoader> newLoader() {
        return std::make_unique<ProductImageLoader>(cacheDir.filePath("images"));
    }
    // Shows the address and waits until loading is over.
    Content show(PictureFrame& frame, const std::optional<QString>& url) {
        frame.showPicture(url);
        // A timeout is recorded as a failure but does not stop the test; the caller then gets
        // Content::loading back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame.content() != Content::loading; }, 15000));
        return frame.content();
    }

    QTemporaryDir cacheDir;
    PictureServer pictures;
};

TEST_F(PictureFrameTest, MissingOrEmptyAddressShowsTheFallbackWithoutLoading) {
    auto loader = newLoader();
    PictureFrame frame(*loader);
    for (const std::optional<QString>& url : {std::optional<QString>(), std::optional<QString>("")}) {
        frame.showPicture(url);
        EXPECT_EQ(frame.content(), Content::fallback);
        EXPECT_FALSE(frame.findChild<QWidget*>("pictureLoading")->isVisibleTo(&frame));
        EXPECT_TRUE(frame.findChild<QWidget*>("pictureFallback")->isVisibleTo(&frame));
    }
}

TEST_F(PictureFrameTest, PictureThatCannotBeLoadedEndsInTheFallback) {
    auto loader = newLoader();
    PictureFrame frame(*loader);
    struct Case {
        const char* name;
        QString url;
    } cases[] = {{"missing on the server", pictures.url("none.png")},
                 {"not a picture", pictures.url("broken.png")},
                 {"nothing listening", "http://127.0.0.1:1/storage/items/good.png"},
                 {"not a web address", "items/good.png"}};
    for (const Case& c : cases) {
        frame.showPicture(c.url);
        // Checked before the event loop runs: the frame may be loading or already at the fallback,
        // as a malformed address needs no fetch, but it must not show a picture.
        EXPECT_NE(frame.content(), Content::picture) << c.name;
        EXPECT_EQ(show(frame, c.url), Content::fallback) << c.name;
        // A failed load must leave no cache entry, or a later request would be answered with the
        // failure.
        EXPECT_FALSE(loader->cached(QUrl(c.url))) << c.name << ": nothing cached";
    }
}

TEST_F(PictureFrameTest, PictureSeenOnceShowsAtOnceAfterARestartWithTheServerGone) {
    const QString url = pictures.url("good.png");
    {
        // The inner block destroys the frame before its loader, as the frame holds a reference to
        // it, and both are gone before the restart is played.
        auto loader = newLoader();
        PictureFrame frame(*loader);
        frame.showPicture(url);
        EXPECT_EQ(frame.content(), Content::loading);
        EXPECT_TRUE(frame.findChild<QWidget*>("pictureLoading")->isVisibleTo(&frame));
        EXPECT_EQ(show(frame, url), Content::picture);
    }
    // From here on no fetch can succeed, so a picture can only come from the cache folder.
    pictures.stop();
    auto restarted = newLoader();
    PictureFrame frame(*restarted);
    frame.showPicture(url);
    EXPECT_EQ(frame.content(), Content::picture) << "from the disk cache, without waiting";
    const auto picture = awaitTask(restarted->load(QUrl(url)));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(160, 160));
}

TEST_F(PictureFrameTest, LaterAddressWinsOverAFetchStillUnderWay) {
    auto loader = newLoader();
    PictureFrame frame(*loader);
    const QString url = pictures.url("good.png");
    frame.showPicture(url);
    frame.showPicture(std::nullopt);
    // Waits on the loader, not on the frame: the frame is at the fallback already, and only the
    // cache entry shows that the abandoned fetch has finished.
    ASSERT_TRUE(QTest::qWaitFor([&] { return loader->cached(QUrl(url)).has_value(); }, 15000));
    // Gives a late result the chance to reach the frame; without this the check below could pass
    // before it was delivered.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.content(), Content::fallback);
}

} // namespace
} // namespace tavrin::test
