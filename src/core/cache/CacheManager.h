#pragma once

#include <QCoroTask>

namespace tavrin {

// Placeholder until the preferences store lands.
class CacheManager {
public:
    static CacheManager& instance();
    QCoro::Task<void> init();
};

} // namespace tavrin
