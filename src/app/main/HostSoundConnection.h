#pragma once

#include "engine/UiEngine.h"

namespace tavrin {

// Sends the kiosk's feedback sounds (SystemSounds) to the host's audio component for as long as it lives. A
// host without one is reported on the console; the kiosk then works without sounds.
class HostSoundConnection {
public:
    explicit HostSoundConnection(const engine::ComponentRegistrar& engine);
    ~HostSoundConnection();
    HostSoundConnection(const HostSoundConnection&) = delete;
    HostSoundConnection& operator=(const HostSoundConnection&) = delete;

    bool isConnected() const { return m_connected; }

private:
    bool m_connected = false;
};

} // namespace tavrin
