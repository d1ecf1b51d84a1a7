#include "core/database/DatabaseManager.h"

namespace tavrin {

DatabaseManager& DatabaseManager::instance() {
    static DatabaseManager manager;
    return manager;
}

QCoro::Task<void> DatabaseManager::initFfiIfNeeded() { co_return; }

} // namespace tavrin
