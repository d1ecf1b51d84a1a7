/*
 * Does nothing on construction or destruction, so isInitialized stays false here.
 */
#include "host/platform/ComApartment.h"

namespace tavrin::host {

ComApartment::ComApartment() = default;

ComApartment::~ComApartment() = default;

} // namespace tavrin::host
