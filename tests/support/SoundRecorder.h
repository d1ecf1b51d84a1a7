#pragma once

#include "core/utils/SystemSounds.h"

#include <QStringList>

namespace tavrin::test {

// Records the sounds played ("click", "alert") while it lives.
class SoundRecorder {
public:
    SoundRecorder() {
        SystemSounds::setOutput([this](SystemSounds::Sound sound) {
            played << (sound == SystemSounds::Sound::click ? "click" : "alert");
        });
    }
    ~SoundRecorder() { SystemSounds::setOutput({}); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    QStringList played;
};

} // namespace tavrin::test
