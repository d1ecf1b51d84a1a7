/*
 * Plays system sounds through MessageBeep and gives an empty reason each time, so sound never
 * counts as unavailable.
 */
#include "host/platform/SystemSound.h"

#include <windows.h>

namespace tavrin::host {

const std::string& soundUnavailableReason() {
    static const std::string none;
    return none;
}

void playSystemSound(SystemSound sound) {
    ::MessageBeep(sound == SystemSound::alert ? MB_ICONEXCLAMATION : MB_OK);
}

} // namespace tavrin::host
