#pragma once

#include <QDateTime>
#include <QString>

namespace tavrin {

// A synchronization run that did not complete: when it ended and the message it ended with.
struct SyncFailure {
    QDateTime time;
    QString message;
    bool operator==(const SyncFailure&) const = default;
};

} // namespace tavrin
