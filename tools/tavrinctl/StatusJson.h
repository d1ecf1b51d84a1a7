#pragma once

#include "core/cache/SyncFailure.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tavrin {

class CacheManager;

// `tavrinctl status --json`: what a chain's monitoring needs of a terminal, as one line of JSON. Times are
// ISO 8601 with the offset; absent values are null.
class StatusJson {
public:
    struct Report {
        qint64 products = 0;
        std::optional<QDateTime> lastSuccess;
        std::optional<SyncFailure> lastFailure;
    };
    static QString line(const CacheManager& cache, const Report& report);
};

} // namespace tavrin
