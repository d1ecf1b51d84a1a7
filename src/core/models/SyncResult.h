#pragma once

#include <QString>
#include <functional>

namespace tavrin {

// The outcome of a synchronization run; message is shown to the user as it is.
struct SyncResult {
    bool success = false;
    QString message;

    friend bool operator==(const SyncResult&, const SyncResult&) = default;
};

// Progress of a running synchronization: a text and a fraction from 0 to 1.
using SyncProgress = std::function<void(const QString& text, double fraction)>;

} // namespace tavrin
