#pragma once

#include "engine/NativeComponents.h"

namespace tavrin {

// Plays "click" and "alert" as desktop sounds; other names are ignored.
class HostAudioPlayback final : public engine::AudioPlayback {
public:
    void play(const QString& soundName) override;
};

} // namespace tavrin
