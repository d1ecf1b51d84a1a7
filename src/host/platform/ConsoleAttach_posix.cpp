#include "host/platform/ConsoleAttach.h"

namespace tavrin::host {

// A POSIX process inherits its terminal's descriptors; nothing to connect.
void attachConsole() {}

} // namespace tavrin::host
