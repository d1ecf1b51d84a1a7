#pragma once

#include "core/database/DbValue.h"

#include <vector>

namespace tavrin {

class Executor;

// The server's change-log entries (sys_sync).
class SysSyncTable {
public:
    static const QString tableName;

    static void createTable(Executor& executor);
    // ArgumentError without "vexa_id"; FormatError when it is not an integer or decimal integer text.
    static qint64 upsertSysSyncByVexaId(Executor& executor, const Row& row);
    // Sets is_used to "1" for the given server ids; the number of entries changed (0 for an empty list).
    static qint64 markMultipleAsUsed(Executor& executor, const std::vector<qint64>& vexaIds);
};

} // namespace tavrin
