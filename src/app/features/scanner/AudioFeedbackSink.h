#pragma once

#include "core/utils/FeedbackSink.h"

namespace tavrin {

namespace engine {
class AudioPlayback;
}

// Scan feedback through the host's audio component: "click" and "alert". This system has no haptic device,
// so the pulses do nothing.
class AudioFeedbackSink final : public FeedbackSink {
public:
    explicit AudioFeedbackSink(engine::AudioPlayback& audio);

    void playSound(Sound sound) override;
    void hapticImpact(Impact impact) override;

private:
    engine::AudioPlayback& m_audio;
};

} // namespace tavrin
