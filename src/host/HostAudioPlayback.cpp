#include "host/HostAudioPlayback.h"

#include "host/platform/SystemSound.h"

namespace tavrin {

void HostAudioPlayback::play(const QString& soundName) {
    if (soundName == QLatin1String(engine::kClickSound)) {
        host::playSystemSound(host::SystemSound::click);
    } else if (soundName == QLatin1String(engine::kAlertSound)) {
        host::playSystemSound(host::SystemSound::alert);
    }
}

} // namespace tavrin
