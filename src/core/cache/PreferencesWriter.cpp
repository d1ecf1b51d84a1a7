#include "core/cache/PreferencesWriter.h"

#include "core/cache/PreferencesFile.h"

#include <QDebug>
#include <QtConcurrent/QtConcurrentRun>
#include <future>

namespace tavrin {

PreferencesWriter::PreferencesWriter(std::unique_ptr<PreferencesFile> file)
    : m_file(std::move(file)) {
    m_pool.setMaxThreadCount(1); // one thread: jobs run in the order they were queued
}

PreferencesWriter::~PreferencesWriter() {
    waitForDone();
}

QFuture<QJsonObject> PreferencesWriter::load() {
    return QtConcurrent::run(&m_pool, [file = m_file.get()] { return file->load(); });
}

QJsonObject PreferencesWriter::loadBlocking() {
    std::promise<QJsonObject> loaded;
    std::future<QJsonObject> values = loaded.get_future();
    m_pool.start([file = m_file.get(), &loaded] { loaded.set_value(file->load()); });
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
    m_pool.start([this] { writePending(); });
    return written;
}

QFuture<bool> PreferencesWriter::flushed() {
    return QtConcurrent::run(&m_pool, [this] { return m_lastSaveSucceeded.load(); });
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
