#pragma once

namespace tavrin {

// Where scan feedback goes: the host's audio component in the kiosk, a recorder in tests. Core code knows
// only this interface, never the engine. Implementations may throw; SoundUtil swallows it.
class FeedbackSink {
public:
    enum class Sound { click, alert };
    enum class Impact { medium, heavy };

    virtual ~FeedbackSink() = default;
    // Starts the sound and returns without waiting for it to finish.
    virtual void playSound(Sound sound) = 0;
    virtual void hapticImpact(Impact impact) = 0;
};

} // namespace tavrin
