#pragma once

namespace tavrin::host {

// Connects standard output and error to a console on systems where a windowed program starts without one:
// the parent's console when started from one, a new console when a debugger is attached. Elsewhere a no-op.
void attachConsole();

} // namespace tavrin::host
