// Pictures are bounded: a download beyond the cap is cut off (announced or not), a small file that would
// decode into a huge image is not decoded, and plain http leaves the machine neither directly nor through a
// redirect. Nothing of a refused picture is cached.

#include "AwaitTask.h"
#include "DebugLineCapture.h"
#include "RawHttpPeer.h"
#include "core/services/ProductImageLoader.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace tavrin::test {
namespace {

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray okReply(const QByteArray& body, bool announceLength) {
    return "HTTP/1.1 200 OK\r\nContent-Type: image/bmp\r\nConnection: close\r\n" +
           (announceLength ? "Content-Length: " + QByteArray::number(body.size()) + "\r\n" : QByteArray()) +
           "\r\n" + body;
}

bool logged(const DebugLineCapture& capture, const QString& text) {
    for (const QString& line : capture.lines()) {
        if (line.startsWith(QStringLiteral("[ProductImageLoader] ")) && line.contains(text)) {
            return true;
        }
    }
    return false;
}

TEST(ProductImageLoaderTest, PicturesBeyondTheBoundsAreRefusedAndNotCached) {
    // An uncompressed picture just over the download cap: a valid image, refused for its size alone.
    const int side = 1800;
    const QByteArray large = encoded(QImage(side, side, QImage::Format_RGB32), "BMP");
    ASSERT_GT(large.size(), ProductImageLoader::kMaxPictureBytes);
    // A small file whose image would take more than the decoding limit.
    QImage wide(4200, 4200, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    const QByteArray expanding = encoded(wide, "PNG");
    wide = QImage();
    ASSERT_LT(expanding.size(), 1024 * 1024);

    struct Case {
        const char* name;
        QByteArray reply;
        QString logged;
    };
    const std::vector<Case> cases{
        {"announced too large", okReply(large, true), QStringLiteral("Görsel çok büyük")},
        {"too large without a length", okReply(large, false), QStringLiteral("Görsel çok büyük")},
        {"decodes too large", okReply(expanding, true), QStringLiteral("Görsel çözülemedi")},
        {"redirected to plain http off the machine",
         "HTTP/1.1 302 Found\r\nLocation: http://192.0.2.1:9/p.png\r\nContent-Length: 0\r\n\r\n",
         QStringLiteral("Güvenli olmayan bağlantı reddedildi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir cache;
        ProductImageLoader loader(cache.path());
        RawHttpPeer peer;
        peer.answer = c.reply;
        const QUrl url(peer.baseUrl() + QStringLiteral("/storage/p.png"));
        DebugLineCapture capture;
        EXPECT_FALSE(awaitTask(loader.load(url)).has_value());
        EXPECT_TRUE(logged(capture, c.logged)) << capture.lines().join('\n').toStdString();
        EXPECT_FALSE(loader.cached(url).has_value());
    }
}

TEST(ProductImageLoaderTest, PlainHttpOffTheMachineIsRefusedBeforeAnyConnection) {
    QTemporaryDir cache;
    ProductImageLoader loader(cache.path());
    DebugLineCapture capture;
    EXPECT_FALSE(
        awaitTask(loader.load(QUrl(QStringLiteral("http://192.0.2.1:9/storage/p.png")))).has_value());
    EXPECT_TRUE(logged(capture, QStringLiteral("Güvenli olmayan bağlantı reddedildi")))
        << capture.lines().join('\n').toStdString();
}

TEST(ProductImageLoaderTest, APictureWithinTheBoundsIsShownAndCached) {
    QTemporaryDir cache;
    ProductImageLoader loader(cache.path());
    QImage picture(640, 480, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    RawHttpPeer peer;
    peer.answer = okReply(encoded(picture, "PNG"), true);
    const QUrl url(peer.baseUrl() + QStringLiteral("/storage/p.png"));
    const auto loaded = awaitTask(loader.load(url));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->size(), QSize(640, 480));
    EXPECT_TRUE(loader.cached(url).has_value());

    // A terminal reset forgets it, in memory and on disk.
    loader.clear();
    EXPECT_FALSE(loader.cached(url).has_value());
    EXPECT_FALSE(QDirIterator(cache.path(), QDir::Files, QDirIterator::Subdirectories).hasNext());
    EXPECT_FALSE(ProductImageLoader(cache.path()).cached(url).has_value())
        << "a later process finds nothing either";
}

} // namespace
} // namespace tavrin::test
