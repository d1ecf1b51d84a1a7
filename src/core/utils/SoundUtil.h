#pragma once

namespace tavrin {

class CacheManager;

// Scan feedback: a click for every accepted scan, an alert for a product that was not found; only while sound
// is on in the settings (read anew on every call). Plays through SystemSounds, so it never fails towards the
// caller and returns as soon as the sound has been started.
class SoundUtil {
public:
    static void playBeep();
    static void playBeep(const CacheManager& settings);
    static void playError();
    static void playError(const CacheManager& settings);
};

} // namespace tavrin
