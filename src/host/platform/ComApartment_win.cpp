#include "host/platform/ComApartment.h"

#include <objbase.h>

namespace tavrin::host {

ComApartment::ComApartment()
    // S_FALSE (already initialised on this thread) also needs a matching uninitialise.
    : m_initialized(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
    if (m_initialized) {
        ::CoUninitialize();
    }
}

} // namespace tavrin::host
