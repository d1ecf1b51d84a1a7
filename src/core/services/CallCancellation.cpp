/*
 * Signals on the first cancel() only; repeats stay silent until reset().
 */
#include "core/services/CallCancellation.h"

namespace tavrin {

void CallCancellation::cancel() {
    if (!m_cancelled) {
        m_cancelled = true;
        emit cancelled();
    }
}

} // namespace tavrin
