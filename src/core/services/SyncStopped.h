#pragma once

#include <stdexcept>

namespace tavrin {

// Raised at a checkpoint of a synchronization run that must end without writing anything more: it was
// cancelled in this process, or the session it works for is no longer the stored one.
class SyncStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace tavrin
