#pragma once

#include <QCache>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkDiskCache;

namespace tavrin {

// Fetches product pictures and keeps them in a disk cache that outlives the process: a picture fetched once
// is shown from the cache on every later scan, after a restart too, and without asking the server again (also
// when it is unreachable). Decoded pictures are also kept in memory for a while.
//
// Pictures come from the server's storage address under the same rule as the API (https verified, plain
// http only to the machine itself), and are bounded: a download beyond kMaxPictureBytes is cut off, and a
// picture whose decoded image would take more than kDecodeLimitMiB is not decoded.
class ProductImageLoader {
public:
    static constexpr qint64 kDiskCacheBytes = 256LL * 1024 * 1024;
    // Far above a product photo (a few hundred KiB).
    static constexpr qint64 kMaxPictureBytes = 8LL * 1024 * 1024;
    // A 4096 x 4096 picture in 32 bits.
    static constexpr int kDecodeLimitMiB = 64;

    // The process-wide loader, caching in defaultCacheDirectory().
    static ProductImageLoader& instance();
    // <generic cache location>/Tavrin/images, e.g. ~/.cache/Tavrin/images.
    static QString defaultCacheDirectory();

    explicit ProductImageLoader(QString cacheDirectory);
    ~ProductImageLoader();
    ProductImageLoader(const ProductImageLoader&) = delete;
    ProductImageLoader& operator=(const ProductImageLoader&) = delete;

    // The picture when it is already cached (memory or disk); never touches the network.
    std::optional<QImage> cached(const QUrl& url);
    // The cached picture, else the one fetched from the address (then cached); none when it cannot be fetched
    // or is not a picture.
    QCoro::Task<std::optional<QImage>> load(QUrl url);
    // Forgets every picture, in memory and on disk (a terminal reset).
    void clear();

private:
    void store(const QUrl& url, const QByteArray& bytes);

    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkDiskCache* m_disk; // owned by m_network's object tree
    QCache<QString, QImage> m_memory;
};

} // namespace tavrin
