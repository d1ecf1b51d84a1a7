#pragma once

#include "core/database/LayeredVfs.h"

#include <QString>
#include <functional>
#include <mutex>

namespace tavrin::test {

// An SQLite VFS over the default one that fails the calls a test chooses. While it lives it is the default
// VFS, so every connection opened meanwhile (the manager's, the barcode index builder's) goes through it,
// beneath the program's own layer; the previous default is restored when it goes away. Open connections keep
// using it: close them first.
class FaultyVfs {
public:
    using Op = LayeredVfs::Op;
    struct Call {
        Op op;
        QString path; // the file's full path ("" for a temporary file)
    };
    // SQLITE_OK lets the call through; any other code is returned instead of making it. A read failed with
    // SQLITE_IOERR_SHORT_READ comes back zero-filled, as a read that returned fewer bytes than asked (a
    // passing fault, or an injected one such as a reduced read count).
    using Rule = std::function<int(const Call&)>;

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    void setRule(Rule rule);
    void clearRule() { setRule({}); }
    // Fails every `period`-th call of `op` (counted over all files whose path ends with `suffix`) with
    // `code`.
    void failEvery(Op op, int period, int code, QString suffix = {});
    // How many calls the rule failed so far.
    int failures() const;

private:
    static int decide(void* context, Op op, const char* path, void* readBuffer, int amount);

    sqlite3_vfs* m_base = nullptr;
    mutable std::mutex m_mutex;
    Rule m_rule;
    int m_failures = 0;
    LayeredVfs m_layer;
};

} // namespace tavrin::test
