#include "core/cache/PreferencesWriter.h"

#include "core/cache/PreferencesFile.h"

#include <QDebug>
#include <future>

namespace tavrin {

PreferencesWriter::PreferencesWriter(std::unique_ptr<PreferencesFile> file)
    : m_file(std::move(file)) {
    m_pool.setMaxThreadCount(1); // one thread: jobs run in the order they were queued
}

PreferencesWriter::~PreferencesWriter() {
    waitForDone();
}

void PreferencesWriter::enqueue(std::function<void()> job) {
    ++m_queued;
    m_pool.start([this, job = std::move(job)] {
        {
            QMutexLocker file(&m_fileMutex);
            job();
        }
        --m_queued;
    });
}

QFuture<QJsonObject> PreferencesWriter::load() {
    auto promise = std::make_shared<QPromise<QJsonObject>>();
    promise->start();
    QFuture<QJsonObject> values = promise->future();
    enqueue([file = m_file.get(), promise] {
        promise->addResult(file->load());
        promise->finish();
    });
    return values;
}

QJsonObject PreferencesWriter::loadBlocking() {
    {
        QMutexLocker file(&m_fileMutex);
        if (m_queued == 0) {
            return m_file->loadUnlessUnchanged(); // every save asked so far has finished
        }
    }
    std::promise<QJsonObject> loaded;
    std::future<QJsonObject> values = loaded.get_future();
    enqueue([file = m_file.get(), &loaded] { loaded.set_value(file->loadUnlessUnchanged()); });
    return values.get();
}

QFuture<bool> PreferencesWriter::save(QJsonObject snapshot) {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> written = promise->future();
    {
        QMutexLocker lock(&m_mutex);
        m_pending = std::move(snapshot);
        m_waiting.push_back(std::move(promise));
    }
    enqueue([this] { writePending(); });
    return written;
}

QFuture<bool> PreferencesWriter::flushed() {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> done = promise->future();
    enqueue([this, promise] {
        promise->addResult(m_lastSaveSucceeded.load());
        promise->finish();
    });
    return done;
}

void PreferencesWriter::waitForDone() {
    m_pool.waitForDone();
}

void PreferencesWriter::writePending() {
    std::optional<QJsonObject> snapshot;
    std::vector<std::shared_ptr<QPromise<bool>>> waiting;
    {
        QMutexLocker lock(&m_mutex);
        snapshot.swap(m_pending);
        waiting.swap(m_waiting);
    }
    if (!snapshot) {
        return; // a newer save already wrote it
    }
    const std::optional<QString> failure = m_file->save(*snapshot);
    if (failure) {
        qDebug().noquote() << QStringLiteral(
                                  "[CacheManager] Tercihler kaydedilemedi (%1), önceki dosya korunuyor: %2")
                                  .arg(*failure, m_file->path());
    }
    m_lastSaveSucceeded = !failure;
    for (const auto& promise : waiting) {
        promise->addResult(!failure);
        promise->finish();
    }
}

} // namespace tavrin
