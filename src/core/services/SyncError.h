#pragma once

#include <QString>
#include <stdexcept>

namespace tavrin {

// A failure raised by the synchronization itself; its text reads "Exception: " + the message, which is
// what the user sees after the run's failure prefix.
class SyncError : public std::runtime_error {
public:
    explicit SyncError(const QString& message)
        : std::runtime_error(("Exception: " + message).toStdString()) {}
};

} // namespace tavrin
