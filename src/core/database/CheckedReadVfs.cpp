#include "core/database/CheckedReadVfs.h"

#include "core/database/LayeredVfs.h"

namespace tavrin {

namespace {

int checkedRead(void*, sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    for (int attempt = 0;; ++attempt) {
        const int rc = file->pMethods->xRead(file, out, amount, offset);
        if (rc != SQLITE_IOERR_SHORT_READ) {
            return rc;
        }
        sqlite3_int64 size = 0;
        if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) {
            return SQLITE_IOERR_READ;
        }
        if (size < offset + amount) {
            return SQLITE_IOERR_SHORT_READ; // the file ends there
        }
        if (attempt == CheckedReadVfs::kRetries) {
            return SQLITE_IOERR_READ;
        }
    }
}

} // namespace

void CheckedReadVfs::registerOnce() {
    static LayeredVfs* const layer = [] {
        // The default at the time of each open: the platform's, or a layer a test put over it.
        LayeredVfs::Hooks hooks;
        hooks.under = [](void*) {
            return sqlite3_vfs_find(nullptr);
        };
        hooks.read = &checkedRead;
        auto* created = new LayeredVfs(kName, hooks, nullptr); // for the life of the process
        created->registerLayer(false);
        return created;
    }();
    (void)layer;
}

} // namespace tavrin
