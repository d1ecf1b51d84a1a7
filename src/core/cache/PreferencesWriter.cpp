#include "core/cache/PreferencesWriter.h"

#include "core/cache/PreferencesFile.h"

#include <QDebug>
#include <algorithm>
#include <future>
#include <iterator>

namespace tavrin {

void PreferencesEdit::applyTo(QJsonObject& values) const {
    if (clearAll) {
        values = QJsonObject();
    }
    for (const auto& [key, value] : entries) {
        if (value) {
            values.insert(key, *value);
        } else {
            values.remove(key);
        }
    }
}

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

QFuture<PreferencesRead> PreferencesWriter::load() {
    auto promise = std::make_shared<QPromise<PreferencesRead>>();
    promise->start();
    QFuture<PreferencesRead> values = promise->future();
    enqueue([file = m_file.get(), promise] {
        promise->addResult(file->load());
        promise->finish();
    });
    return values;
}

PreferencesRead PreferencesWriter::loadBlocking() {
    {
        QMutexLocker file(&m_fileMutex);
        if (m_queued == 0) {
            return m_file->loadUnlessUnchanged(); // every save asked so far has finished
        }
    }
    std::promise<PreferencesRead> loaded;
    std::future<PreferencesRead> values = loaded.get_future();
    enqueue([file = m_file.get(), &loaded] { loaded.set_value(file->loadUnlessUnchanged()); });
    return values.get();
}

QFuture<bool> PreferencesWriter::save(PreferencesEdit edit) {
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QFuture<bool> written = promise->future();
    {
        QMutexLocker lock(&m_mutex);
        m_pending.push_back(std::move(edit));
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
    std::vector<PreferencesEdit> edits;
    std::vector<std::shared_ptr<QPromise<bool>>> waiting;
    {
        QMutexLocker lock(&m_mutex);
        if (m_pending.empty()) {
            return; // an earlier job already wrote them
        }
        edits = std::exchange(m_unwritten, {});
        edits.insert(edits.end(), std::make_move_iterator(m_pending.begin()),
                     std::make_move_iterator(m_pending.end()));
        m_pending.clear();
        waiting.swap(m_waiting);
    }
    // What is in the file now is the base: another process may have changed it since this one read it. An
    // edit that empties the store needs no base (and works when the file cannot be read). A base that could
    // not be read is never replaced by the edits alone: that would write an almost empty store over it.
    const auto lastClear =
        std::find_if(edits.rbegin(), edits.rend(), [](const PreferencesEdit& edit) { return edit.clearAll; });
    PreferencesRead base = lastClear == edits.rend() ? m_file->load() : PreferencesRead{};
    std::optional<QString> failure;
    if (base.failure) {
        failure = QStringLiteral("okunamadı: ") + *base.failure;
    } else {
        for (auto edit = lastClear == edits.rend() ? edits.begin() : std::prev(lastClear.base());
             edit != edits.end(); ++edit) {
            edit->applyTo(base.values);
        }
        failure = m_file->save(base.values);
    }
    if (failure) {
        qDebug().noquote() << QStringLiteral(
                                  "[CacheManager] Tercihler kaydedilemedi (%1), önceki dosya korunuyor: %2")
                                  .arg(*failure, m_file->path());
    }
    m_lastSaveSucceeded = !failure;
    if (failure) {
        m_unwritten = std::move(edits); // the memory of the store still holds them: the next save tries again
    }
    for (const auto& promise : waiting) {
        promise->addResult(!failure);
        promise->finish();
    }
}

} // namespace tavrin
