/*
 * Installs a process-wide output in SystemSounds that passes each sound on to the host's audio
 * component by name.
 */
#include "app/main/HostSoundConnection.h"

#include "core/utils/SystemSounds.h"

#include <cstdio>

namespace tavrin {

HostSoundConnection::HostSoundConnection(const engine::ComponentRegistrar& engine) {
    auto* audio = engine.componentAs<engine::AudioPlayback>(engine::kAudioPlaybackName);
    if (audio == nullptr) {
        std::fprintf(stderr, "[TavrinApp] Ses bileşeni kayıtlı değil; geri bildirim sesleri çalınmayacak.\n");
        return;
    }
    // The function keeps a plain pointer to the component, so it must be taken out before the
    // component goes.
    SystemSounds::setOutput([audio](SystemSounds::Sound sound) {
        audio->play(QString::fromLatin1(sound == SystemSounds::Sound::alert ? engine::kAlertSound
                                                                            : engine::kClickSound));
    });
    // Lets the destructor clear the output only if this object installed one.
    m_connected = true;
}

HostSoundConnection::~HostSoundConnection() {
    // The component belongs to the host and may go before the process ends.
    if (m_connected) {
        SystemSounds::setOutput({});
    }
}

} // namespace tavrin
