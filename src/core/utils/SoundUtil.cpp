#include "core/utils/SoundUtil.h"

#include "core/cache/CacheManager.h"

#include <QDebug>
#include <exception>

namespace tavrin {

namespace {
FeedbackSink* g_sink = nullptr;
}

void SoundUtil::setSink(FeedbackSink* sink) {
    g_sink = sink;
}

void SoundUtil::playBeep() {
    playBeep(CacheManager::instance());
}

void SoundUtil::playBeep(const CacheManager& settings) {
    play(settings, FeedbackSink::Sound::click, FeedbackSink::Impact::medium);
}

void SoundUtil::playError() {
    playError(CacheManager::instance());
}

void SoundUtil::playError(const CacheManager& settings) {
    play(settings, FeedbackSink::Sound::alert, FeedbackSink::Impact::heavy);
}

void SoundUtil::play(const CacheManager& settings, FeedbackSink::Sound sound, FeedbackSink::Impact impact) {
    if (g_sink == nullptr || !settings.getSettings().soundEnabled()) {
        return;
    }
    // A sound that fails to start skips the pulse; a scan never fails because of its feedback.
    try {
        g_sink->playSound(sound);
        g_sink->hapticImpact(impact);
    } catch (const std::exception& error) {
        qDebug().noquote() << QStringLiteral("[SoundUtil] Ses çalınamadı: ") +
                                  QString::fromUtf8(error.what());
    } catch (...) {
        qDebug().noquote() << QStringLiteral("[SoundUtil] Ses çalınamadı.");
    }
}

} // namespace tavrin
