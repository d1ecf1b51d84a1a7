/*
 * Registers a layer as SQLite's default VFS and asks decide() about the calls passing through it.
 * decide() runs the test's rule and counts the failures it orders. One mutex guards rule and
 * counter, since connections may live on several threads.
 */
#include "FaultyVfs.h"

#include <cstring>
#include <memory>

namespace tavrin::test {

// The base is looked up before the layer registers as the default; afterwards the lookup would
// find the layer itself.
FaultyVfs::FaultyVfs()
    : m_base(sqlite3_vfs_find(nullptr))
    , m_layer("tavrin-faulty",
              LayeredVfs::Hooks{[](void* self) { return static_cast<FaultyVfs*>(self)->m_base; }, &decide,
                                nullptr},
              this) {
    m_layer.registerLayer(true);
}

FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_register(m_base, 1); // the default again; the layer unregisters itself
}

void FaultyVfs::setRule(Rule rule) {
    std::lock_guard lock(m_mutex);
    m_rule = std::move(rule);
}

void FaultyVfs::failEvery(Op op, int period, int code, QString suffix) {
    // On the heap because std::function copies its target: copies of the rule share one count.
    auto calls = std::make_shared<int>(0);
    setRule([=](const Call& call) {
        if (call.op != op || !call.path.endsWith(suffix)) {
            return SQLITE_OK;
        }
        // Only matching calls are counted: with a period of 3, the 3rd, 6th and 9th fail.
        return ++*calls % period == 0 ? code : SQLITE_OK;
    });
}

int FaultyVfs::failures() const {
    std::lock_guard lock(m_mutex);
    return m_failures;
}

int FaultyVfs::decide(void* context, Op op, const char* path, void* readBuffer, int amount) {
    auto* self = static_cast<FaultyVfs*>(context);
    std::lock_guard lock(self->m_mutex);
    if (!self->m_rule) {
        return SQLITE_OK;
    }
    // Runs with the mutex held, so a rule must not call setRule() or failures().
    const int rc = self->m_rule(Call{op, QString::fromUtf8(path)});
    if (rc == SQLITE_IOERR_SHORT_READ && readBuffer != nullptr) {
        std::memset(readBuffer, 0, size_t(amount)); // as the platform layer hands a read that came back short
    }
    if (rc != SQLITE_OK) {
        ++self->m_failures;
    }
    return rc;
}

} // namespace tavrin::test
