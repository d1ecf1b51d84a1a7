#pragma once

#include <string>

namespace tavrin::host {

enum class SystemSound { click, alert };

// Plays a short desktop sound without waiting for it. Every failure (no sound server, no theme, no device) is
// swallowed: feedback sounds are a nicety, never a reason to fail.
void playSystemSound(SystemSound sound);

// Why this machine cannot play the sounds (no sound server, no sound card), or empty when it can. Checked
// once: without a device the sound library would print several lines of its own at every sound.
const std::string& soundUnavailableReason();

} // namespace tavrin::host
