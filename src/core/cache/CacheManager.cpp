#include "core/cache/CacheManager.h"

namespace tavrin {

CacheManager& CacheManager::instance() {
    static CacheManager manager;
    return manager;
}

QCoro::Task<void> CacheManager::init() { co_return; }

} // namespace tavrin
