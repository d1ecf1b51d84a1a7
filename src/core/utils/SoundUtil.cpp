#include "core/utils/SoundUtil.h"

#include "core/cache/CacheManager.h"
#include "core/utils/SystemSounds.h"

namespace tavrin {

// The medium and heavy pulses that go with the sounds on a touch phone have no device on this system, so only
// the sounds are played.

namespace {
void playIfEnabled(const CacheManager& settings, SystemSounds::Sound sound) {
    if (settings.getSettings().soundEnabled()) {
        SystemSounds::play(sound);
    }
}
} // namespace

void SoundUtil::playBeep() {
    playBeep(CacheManager::instance());
}

void SoundUtil::playBeep(const CacheManager& settings) {
    playIfEnabled(settings, SystemSounds::Sound::click);
}

void SoundUtil::playError() {
    playError(CacheManager::instance());
}

void SoundUtil::playError(const CacheManager& settings) {
    playIfEnabled(settings, SystemSounds::Sound::alert);
}

} // namespace tavrin
