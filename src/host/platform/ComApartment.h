#pragma once

namespace tavrin::host {

// Initialises COM for the current thread as a single-threaded apartment for the object's lifetime
// (Windows); a no-op elsewhere.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    bool isInitialized() const { return m_initialized; }

private:
    bool m_initialized = false;
};

} // namespace tavrin::host
