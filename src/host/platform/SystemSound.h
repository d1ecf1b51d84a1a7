#pragma once

namespace tavrin::host {

enum class SystemSound { click, alert };

// Plays a short desktop sound without waiting for it. Every failure (no sound server, no theme, no device) is
// swallowed: feedback sounds are a nicety, never a reason to fail.
void playSystemSound(SystemSound sound);

} // namespace tavrin::host
