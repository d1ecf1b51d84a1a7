#pragma once

#include <functional>

namespace tavrin {

// The way from the kiosk's feedback (the scan click, the not-found alert) to the host's audio component. The
// UI program connects the output at start-up; until then, and in programs without a host (tavrinctl, tests
// that connect nothing), a sound goes nowhere. UI thread only.
class SystemSounds {
public:
    enum class Sound { click, alert };
    using Output = std::function<void(Sound)>;

    // An empty output disconnects.
    static void setOutput(Output output);
    static bool isConnected();

    // Never fails towards the caller: feedback is not a reason to fail. An output that throws is reported on
    // the console and otherwise ignored.
    static void play(Sound sound);
};

} // namespace tavrin
