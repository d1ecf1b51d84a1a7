#pragma once

// Coroutine conventions of the project, shown on the smallest case:
//  - asynchronous operations return QCoro::Task<T> and take their parameters by value;
//  - an awaitable built from a lambda is named first and awaited on its own line (GCC 12 mis-handles
//    lambda temporaries inside a co_await expression);
//  - code that touches a widget after a co_await first checks a QPointer to it.

#include "core/state/Scheduler.h"

#include <QCoroTask>
#include <chrono>

namespace tavrin {

// Resumes the awaiting coroutine after the delay, on the scheduler's clock (manual in tests).
QCoro::Task<void> delayFor(Scheduler& scheduler, std::chrono::milliseconds delay);

} // namespace tavrin
