#pragma once

#include <QCoroTask>

namespace tavrin {

// Placeholder until the database layer lands.
class DatabaseManager {
public:
    static DatabaseManager& instance();
    QCoro::Task<void> initFfiIfNeeded();
};

} // namespace tavrin
