/*
 * Serves product pictures by URL from memory, then from disk, then over the network. load() first
 * asks cached(), which copies a disk hit into memory; on a miss it checks the address, runs the
 * request and suspends until the reply ends. The body is decoded before store() writes it, so
 * bytes that are no picture do not reach the disk. Disk entries hold the received bytes and memory
 * entries the decoded image, both under the requested URL. A failed fetch is logged and returns an
 * empty optional.
 */
#include "core/services/ProductImageLoader.h"

#include "core/config/DeploymentConfig.h"
#include "core/services/ReplyFinished.h"
#include "core/services/TransportSecurity.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <chrono>
#include <exception>
#include <optional>

namespace tavrin {

namespace {

// QCache counts this in the units costKiB() returns. An image costing more than the whole is not
// kept: 4096 x 4096 at 32 bits costs 65536 against 32768, so it is decoded from disk each time.
constexpr int kMemoryCacheKiB = 32 * 1024;
constexpr std::chrono::seconds kTransferTimeout{30};

void logLine(const QString& text) {
    qDebug().noquote() << QStringLiteral("[ProductImageLoader] ") + text;
}

int costKiB(const QImage& image) {
    return qMax(1, static_cast<int>(image.sizeInBytes() / 1024));
}

// The picture in `bytes`, decoded only while its image stays under the allocation limit; a null image
// otherwise.
QImage decode(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(ProductImageLoader::kDecodeLimitMiB);
    return reader.read();
}

// Deletion is deferred because the coroutine can drop the reply while one of its signals is still
// being delivered.
struct ReplyDeleter {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

} // namespace

ProductImageLoader& ProductImageLoader::instance() {
    // Never destroyed: its network objects must not outlive the application object at exit, and every picture
    // is on disk as soon as it is stored, so nothing is lost.
    static auto* loader = new ProductImageLoader(defaultCacheDirectory());
    return *loader;
}

QString ProductImageLoader::defaultCacheDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Tavrin/images");
}

// m_network must stay declared before m_disk, which takes it as parent here. That link only gives
// ownership: the manager gets no setCache(), so its requests bypass the disk cache.
ProductImageLoader::ProductImageLoader(QString cacheDirectory)
    : m_network(std::make_unique<QNetworkAccessManager>())
    , m_disk(new QNetworkDiskCache(m_network.get()))
    , m_memory(kMemoryCacheKiB) {
    QDir().mkpath(cacheDirectory);
    m_disk->setCacheDirectory(cacheDirectory);
    m_disk->setMaximumCacheSize(kDiskCacheBytes);
    // The disk cache is consulted and filled here, whatever caching headers the server sends.
    // Every redirect is checked against the transport rule before it is followed.
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

ProductImageLoader::~ProductImageLoader() = default;

std::optional<QImage> ProductImageLoader::cached(const QUrl& url) {
    const QString key = url.toString();
    if (const QImage* image = m_memory.object(key)) {
        return *image;
    }
    std::unique_ptr<QIODevice> entry(m_disk->data(url));
    if (!entry) {
        return std::nullopt;
    }
    // An oversized or undecodable entry is removed, so the next load() fetches the picture again
    // instead of meeting the same entry.
    QImage image = entry->size() <= kMaxPictureBytes ? decode(entry->readAll()) : QImage();
    if (image.isNull()) {
        m_disk->remove(url);
        return std::nullopt;
    }
    // The cache owns the new QImage and may delete it at once when it costs too much, so the local
    // copy is what gets returned.
    m_memory.insert(key, new QImage(image), costKiB(image));
    return image;
}

// `url` is taken by value so that it lives in the coroutine frame across the wait; the loader
// itself must outlive the task.
QCoro::Task<std::optional<QImage>> ProductImageLoader::load(QUrl url) {
    if (auto image = cached(url)) {
        co_return image;
    }
    if (const auto refusal =
            TransportSecurity::refusalReason(url, DeploymentConfig::current().allowPlainHttp)) {
        logLine(*refusal);
        co_return std::nullopt;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(static_cast<int>(std::chrono::milliseconds(kTransferTimeout).count()));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (url.scheme() == QLatin1String("https")) {
        try {
            request.setSslConfiguration(
                TransportSecurity::sslConfiguration(DeploymentConfig::current().caFile));
        } catch (const std::exception& error) {
            logLine(QString::fromUtf8(error.what()));
            co_return std::nullopt;
        }
    }
    std::unique_ptr<QNetworkReply, ReplyDeleter> reply(m_network->get(request));
    QNetworkReply* raw = reply.get();
    // Set when this loader ends the transfer itself.
    std::optional<QString> refused;
    // The reason is set before abort(), which makes the reply finish: the code after the wait uses
    // it to tell this ending from a network error. The first reason is kept.
    const auto endWith = [&refused, raw](QString reason) {
        if (!refused) {
            refused = std::move(reason);
        }
        raw->abort();
    };
    QObject::connect(raw, &QNetworkReply::redirected, raw, [&endWith, raw](const QUrl& target) {
        if (const auto refusal =
                TransportSecurity::refusalReason(target, DeploymentConfig::current().allowPlainHttp)) {
            endWith(*refusal);
        } else {
            emit raw->redirectAllowed();
        }
    });
    // By the announced size as soon as the headers are in, else by what has arrived.
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [&endWith](qint64 received, qint64 total) {
        // `total` is -1 while the size is unknown, so `received` decides then. 8,388,608 bytes
        // still pass; one more ends the transfer.
        if (received > kMaxPictureBytes || total > kMaxPictureBytes) {
            endWith(
                QStringLiteral("Görsel çok büyük (en fazla %1 MiB)").arg(kMaxPictureBytes / (1024 * 1024)));
        }
    });
    co_await ReplyFinished(raw);
    if (refused) {
        logLine(QStringLiteral("%1 (%2)").arg(*refused, url.toDisplayString()));
        co_return std::nullopt;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200) {
        logLine(QStringLiteral("Görsel alınamadı (%1): %2").arg(status).arg(reply->errorString()));
        co_return std::nullopt;
    }
    const QByteArray bytes = reply->readAll();
    QImage image = decode(bytes);
    if (image.isNull()) {
        logLine(QStringLiteral("Görsel çözülemedi: ") + url.toDisplayString());
        co_return std::nullopt;
    }
    store(url, bytes);
    m_memory.insert(url.toString(), new QImage(image), costKiB(image));
    co_return image;
}

void ProductImageLoader::clear() {
    m_memory.clear();
    m_disk->clear();
}

void ProductImageLoader::store(const QUrl& url, const QByteArray& bytes) {
    QNetworkCacheMetaData meta;
    meta.setUrl(url);
    meta.setSaveToDisk(true);
    // An entry is prepared, written, then inserted, and only insert() makes it readable. When
    // prepare() gives null, load() still returns its picture, just without a disk copy.
    QIODevice* device = m_disk->prepare(meta);
    if (device == nullptr) {
        return;
    }
    if (device->write(bytes) != bytes.size()) {
        m_disk->remove(url);
        return;
    }
    m_disk->insert(device);
}

} // namespace tavrin
