#pragma once

#include "core/utils/FeedbackSink.h"

namespace tavrin {

class CacheManager;

// Scan feedback: a click and a medium pulse for every accepted scan, an alert and a heavy pulse for a product
// that was not found; only while sound is on in the settings (read anew on every call). Never fails towards
// the caller and returns as soon as the sound has been started.
class SoundUtil {
public:
    // The sink the feedback goes to; none (the default) keeps the kiosk silent.
    static void setSink(FeedbackSink* sink);

    static void playBeep();
    static void playBeep(const CacheManager& settings);
    static void playError();
    static void playError(const CacheManager& settings);

private:
    static void play(const CacheManager& settings, FeedbackSink::Sound sound, FeedbackSink::Impact impact);
};

} // namespace tavrin
