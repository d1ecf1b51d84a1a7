#pragma once

#include <functional>

namespace tavrin {

class Executor;

// BEGIN IMMEDIATE .. COMMIT around `body` on the executor's connection; on any error ROLLBACK (when SQLite
// has not rolled back already), then the error is rethrown.
void inWriteTransaction(Executor& executor, const std::function<void(Executor&)>& body);
// ROLLBACK when a transaction is open; its own failure is ignored, as the error that led here is the one the
// caller needs to see.
void rollbackQuietly(Executor& executor);
// BEGIN .. COMMIT: every statement of `body` reads one snapshot of every attached file.
void inReadTransaction(Executor& executor, const std::function<void(Executor&)>& body);

} // namespace tavrin
