/*
 * Maps the engine's click and alert names to desktop sounds. The constructor asks why sounds
 * cannot play and, given a reason, queues a single warning; play does not consult that result and
 * hands each known sound straight to the platform layer.
 */
#include "host/HostAudioPlayback.h"

#include "host/platform/SystemSound.h"

#include <QCoreApplication>
#include <QDebug>

namespace tavrin {

HostAudioPlayback::HostAudioPlayback() {
    const std::string& reason = host::soundUnavailableReason();
    // The warning is queued on the application object, so without one the reason goes unreported.
    if (reason.empty() || QCoreApplication::instance() == nullptr) {
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text = QString::fromStdString(reason)] {
            qWarning().noquote() << QStringLiteral(
                                        "[HostAudioPlayback] Ses aygıtı yok (%1): geri bildirim sesleri "
                                        "çalınmayacak.")
                                        .arg(text);
        },
        Qt::QueuedConnection);
}

void HostAudioPlayback::play(const QString& soundName) {
    if (soundName == QLatin1String(engine::kClickSound)) {
        host::playSystemSound(host::SystemSound::click);
    } else if (soundName == QLatin1String(engine::kAlertSound)) {
        host::playSystemSound(host::SystemSound::alert);
    }
}

} // namespace tavrin
