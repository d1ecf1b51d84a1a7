#include "core/database/Transactions.h"

#include "core/database/DatabaseError.h"
#include "core/database/Executor.h"

#include <QString>

namespace tavrin {

void rollbackQuietly(Executor& executor) {
    if (!executor.inTransaction()) {
        return; // SQLite already rolled back (for example after a full disk)
    }
    try {
        executor.execute(QStringLiteral("ROLLBACK"));
    } catch (const DatabaseError&) {
        // the original error is what the caller needs to see
    }
}

namespace {

void inTransaction(Executor& executor, const QString& begin, const std::function<void(Executor&)>& body) {
    executor.execute(begin);
    try {
        body(executor);
        executor.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        rollbackQuietly(executor);
        throw;
    }
}

} // namespace

void inWriteTransaction(Executor& executor, const std::function<void(Executor&)>& body) {
    inTransaction(executor, QStringLiteral("BEGIN IMMEDIATE"), body);
}

void inReadTransaction(Executor& executor, const std::function<void(Executor&)>& body) {
    inTransaction(executor, QStringLiteral("BEGIN"), body);
}

} // namespace tavrin
