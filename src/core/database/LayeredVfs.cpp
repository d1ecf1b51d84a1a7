/*
 * Puts a thin SQLite VFS on top of another one. SQLite calls the static functions set in m_vfs,
 * which find their LayeredVfs through pAppData; opening a file stores that layer in the file
 * object and installs kMethods, so later file calls find it from the file alone. Opens, reads,
 * writes, truncation, syncs, size queries and shared-memory mapping go past the `before` hook, and
 * the rest goes straight down. The layer must outlive the files opened through it, because they
 * hold a pointer to it.
 */
#include "core/database/LayeredVfs.h"

#include <cstring>

namespace tavrin {

namespace {

// Our file: the methods below, the layer, the file's name, and the file of the layer underneath.
struct LayeredFile {
    // Must stay the first member: SQLite allocates szOsFile bytes and hands them around as a
    // sqlite3_file*, and layered() casts that pointer back to the whole struct.
    sqlite3_file base;
    LayeredVfs* layer;
    const char* path; // SQLite keeps the name while the file is open
    // Allocated in open() and freed in close(). It carries the methods its own VFS gave it, so an
    // open file stays with that VFS when the `under` hook later names another.
    sqlite3_file* real;
};

LayeredFile* layered(sqlite3_file* file) {
    return reinterpret_cast<LayeredFile*>(file);
}
sqlite3_file* real(sqlite3_file* file) {
    return layered(file)->real;
}
const sqlite3_io_methods* lower(sqlite3_file* file) {
    return real(file)->pMethods;
}

} // namespace

// The calls of the layer: each asks the hooks, then passes the call on.
struct LayeredVfsCalls {
    static LayeredVfs& layer(sqlite3_vfs* vfs) { return *static_cast<LayeredVfs*>(vfs->pAppData); }
    // Asks the hook afresh each time. The VFS forwards below call this twice, once for the
    // function and once for its first argument, so the hook has to name the same VFS both times.
    static sqlite3_vfs* under(sqlite3_vfs* vfs) { return layer(vfs).m_hooks.under(layer(vfs).m_context); }
    // Only read() passes a buffer and an amount; for the other operations the hook gets null and
    // 0. Without a hook the answer is SQLITE_OK, so callers need no check of their own.
    static int before(sqlite3_file* file, LayeredVfs::Op op, void* buffer = nullptr, int amount = 0) {
        const LayeredVfs& owner = *layered(file)->layer;
        return owner.m_hooks.before == nullptr
                   ? SQLITE_OK
                   : owner.m_hooks.before(owner.m_context, op, layered(file)->path, buffer, amount);
    }

    // The memory from open() is freed whatever xClose returned, because SQLite counts the file as
    // closed after this call and does not try again. The lower code is still passed up.
    static int close(sqlite3_file* f) {
        const int rc = lower(f)->xClose(real(f));
        sqlite3_free(real(f));
        return rc;
    }
    // Two hooks can act here. `before` gets the destination buffer and can end the read with its
    // own code. After SQLITE_OK the `read` hook, when set, replaces the lower xRead; it gets the
    // lower file rather than ours, so it can read from it without coming back through this
    // function.
    static int read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
        if (const int rc = before(f, LayeredVfs::Op::read, out, amount); rc != SQLITE_OK) {
            return rc;
        }
        const LayeredVfs& owner = *layered(f)->layer;
        return owner.m_hooks.read != nullptr
                   ? owner.m_hooks.read(owner.m_context, real(f), out, amount, offset)
                   : lower(f)->xRead(real(f), out, amount, offset);
    }
    static int write(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
        const int rc = before(f, LayeredVfs::Op::write);
        return rc != SQLITE_OK ? rc : lower(f)->xWrite(real(f), in, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        const int rc = before(f, LayeredVfs::Op::truncate);
        return rc != SQLITE_OK ? rc : lower(f)->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        const int rc = before(f, LayeredVfs::Op::sync);
        return rc != SQLITE_OK ? rc : lower(f)->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        const int rc = before(f, LayeredVfs::Op::fileSize);
        return rc != SQLITE_OK ? rc : lower(f)->xFileSize(real(f), size);
    }
    static int shmMap(sqlite3_file* f, int page, int pageSize, int extend, void volatile** out) {
        const int rc = before(f, LayeredVfs::Op::shmMap);
        return rc != SQLITE_OK ? rc : lower(f)->xShmMap(real(f), page, pageSize, extend, out);
    }
    // Op has no value for locking, so a hook can neither see nor refuse these calls.
    static int lock(sqlite3_file* f, int level) { return lower(f)->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return lower(f)->xUnlock(real(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return lower(f)->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return lower(f)->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return lower(f)->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) { return lower(f)->xDeviceCharacteristics(real(f)); }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return lower(f)->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { lower(f)->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) { return lower(f)->xShmUnmap(real(f), deleteFlag); }
    // Memory-mapped pages come directly from the file underneath: neither the `before` nor the
    // `read` hook sees them.
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        return lower(f)->xFetch(real(f), offset, amount, out);
    }
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        return lower(f)->xUnfetch(real(f), offset, page);
    }

    // Version 3, as SQLite's platform layers: write-ahead logs need the shared-memory methods.
    static constexpr sqlite3_io_methods kMethods{3,
                                                 &close,
                                                 &read,
                                                 &write,
                                                 &truncate,
                                                 &sync,
                                                 &fileSize,
                                                 &lock,
                                                 &unlock,
                                                 &checkReservedLock,
                                                 &fileControl,
                                                 &sectorSize,
                                                 &deviceCharacteristics,
                                                 &shmMap,
                                                 &shmLock,
                                                 &shmBarrier,
                                                 &shmUnmap,
                                                 &fetch,
                                                 &unfetch};

    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        LayeredFile* ours = layered(file);
        // SQLite looks at pMethods even after a failed open and calls xClose when it is set.
        // Clearing it first makes the early returns below mean that there is nothing to close.
        ours->base.pMethods = nullptr;
        ours->layer = &layer(vfs);
        ours->path = name != nullptr ? name : "";
        const LayeredVfs& owner = layer(vfs);
        if (owner.m_hooks.before != nullptr) {
            if (const int rc =
                    owner.m_hooks.before(owner.m_context, LayeredVfs::Op::open, ours->path, nullptr, 0);
                rc != SQLITE_OK) {
                return rc;
            }
        }
        // Kept in a local so that the size of the allocation and the xOpen call come from the same
        // VFS.
        sqlite3_vfs* below = under(vfs);
        ours->real = static_cast<sqlite3_file*>(sqlite3_malloc(below->szOsFile));
        if (ours->real == nullptr) {
            return SQLITE_NOMEM;
        }
        // Zeroed so that a lower xOpen that fails without touching the file leaves pMethods null,
        // which the test below relies on.
        std::memset(ours->real, 0, size_t(below->szOsFile));
        const int rc = below->xOpen(below, name, ours->real, flags, outFlags);
        // Without methods the lower file is not open and SQLite will not call close(), so the
        // memory is freed here. SQLITE_OK without methods is turned into SQLITE_CANTOPEN, as
        // SQLite would otherwise go on with a file that has no methods.
        if (ours->real->pMethods == nullptr) {
            sqlite3_free(ours->real);
            return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
        }
        ours->base.pMethods = &kMethods; // also after a failure: SQLite then closes it through us
        return rc;
    }
    // From here on the calls concern the VFS and not an open file. They go to whatever `under`
    // names now, which may differ from the VFS that files already open belong to.
    static int remove(sqlite3_vfs* vfs, const char* name, int syncDir) {
        return under(vfs)->xDelete(under(vfs), name, syncDir);
    }
    static int access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
        return under(vfs)->xAccess(under(vfs), name, flags, out);
    }
    static int fullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
        return under(vfs)->xFullPathname(under(vfs), name, size, out);
    }
    static void* dlOpen(sqlite3_vfs* vfs, const char* name) { return under(vfs)->xDlOpen(under(vfs), name); }
    static void dlError(sqlite3_vfs* vfs, int size, char* out) {
        under(vfs)->xDlError(under(vfs), size, out);
    }
    static void (*dlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
        return under(vfs)->xDlSym(under(vfs), handle, symbol);
    }
    static void dlClose(sqlite3_vfs* vfs, void* handle) { under(vfs)->xDlClose(under(vfs), handle); }
    static int randomness(sqlite3_vfs* vfs, int size, char* out) {
        return under(vfs)->xRandomness(under(vfs), size, out);
    }
    static int sleep(sqlite3_vfs* vfs, int micros) { return under(vfs)->xSleep(under(vfs), micros); }
    static int currentTime(sqlite3_vfs* vfs, double* out) {
        return under(vfs)->xCurrentTime(under(vfs), out);
    }
    static int lastError(sqlite3_vfs* vfs, int size, char* out) {
        return under(vfs)->xGetLastError(under(vfs), size, out);
    }
    static int currentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
        return under(vfs)->xCurrentTimeInt64(under(vfs), out);
    }
};

// `under` is called here already, so `context` must be able to answer before the layer is
// registered. The path limit comes from that one answer and does not follow the hook when it later
// names another VFS. `name` is kept as a pointer, so the text must live as long as the layer.
LayeredVfs::LayeredVfs(const char* name, Hooks hooks, void* context)
    : m_hooks(hooks)
    , m_context(context) {
    // Version 2 is what makes SQLite use xCurrentTimeInt64; the system-call methods of version 3
    // are not offered.
    m_vfs.iVersion = 2;
    // Covers only our own struct, since the lower file has an allocation of its own in open().
    m_vfs.szOsFile = int(sizeof(LayeredFile));
    m_vfs.mxPathname = m_hooks.under(m_context)->mxPathname;
    m_vfs.zName = name;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &LayeredVfsCalls::open;
    m_vfs.xDelete = &LayeredVfsCalls::remove;
    m_vfs.xAccess = &LayeredVfsCalls::access;
    m_vfs.xFullPathname = &LayeredVfsCalls::fullPathname;
    m_vfs.xDlOpen = &LayeredVfsCalls::dlOpen;
    m_vfs.xDlError = &LayeredVfsCalls::dlError;
    m_vfs.xDlSym = &LayeredVfsCalls::dlSym;
    m_vfs.xDlClose = &LayeredVfsCalls::dlClose;
    m_vfs.xRandomness = &LayeredVfsCalls::randomness;
    m_vfs.xSleep = &LayeredVfsCalls::sleep;
    m_vfs.xCurrentTime = &LayeredVfsCalls::currentTime;
    m_vfs.xGetLastError = &LayeredVfsCalls::lastError;
    m_vfs.xCurrentTimeInt64 = &LayeredVfsCalls::currentTimeInt64;
}

LayeredVfs::~LayeredVfs() {
    if (m_registered) {
        sqlite3_vfs_unregister(&m_vfs);
    }
}

// A failed registration leaves the flag false, and the destructor then has nothing to unregister.
void LayeredVfs::registerLayer(bool asDefault) {
    m_registered = sqlite3_vfs_register(&m_vfs, asDefault ? 1 : 0) == SQLITE_OK;
}

} // namespace tavrin
