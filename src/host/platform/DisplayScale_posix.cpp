#include "host/platform/DisplayScale.h"

namespace tavrin::host {

// The toolkit scales windows itself here; report the neutral DPI.
unsigned monitorDpiAt(int, int) {
    return kDefaultDpi;
}

} // namespace tavrin::host
