/*
 * Turns a feedback sound into a play request on a borrowed audio component, which must outlive
 * this sink.
 */
#include "app/features/scanner/AudioFeedbackSink.h"

#include "engine/NativeComponents.h"

namespace tavrin {

AudioFeedbackSink::AudioFeedbackSink(engine::AudioPlayback& audio)
    : m_audio(audio) {}

void AudioFeedbackSink::playSound(Sound sound) {
    m_audio.play(QLatin1String(sound == Sound::click ? engine::kClickSound : engine::kAlertSound));
}

void AudioFeedbackSink::hapticImpact(Impact) {}

} // namespace tavrin
