#pragma once

#include "engine/NativeComponents.h"

namespace tavrin {

// Plays "click" and "alert" as desktop sounds; other names are ignored.
class HostAudioPlayback final : public engine::AudioPlayback {
public:
    // Without a sound device, says so in one line once the event loop runs (the UI program's log is open by
    // then); the sounds are then skipped quietly.
    HostAudioPlayback();
    void play(const QString& soundName) override;
};

} // namespace tavrin
