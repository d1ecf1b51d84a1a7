#pragma once

#include <sqlite3.h>

namespace tavrin {

// An SQLite VFS that passes every call to a layer underneath, except what its hooks take: the one
// implementation of such a layer (CheckedReadVfs, and the tests' fault injection). The file of the layer
// underneath is allocated when a file opens, so the layer underneath may change between opens.
class LayeredVfs {
public:
    enum class Op { open, read, write, truncate, sync, fileSize, shmMap };
    struct Hooks {
        // The layer underneath, asked at every open and VFS call.
        sqlite3_vfs* (*under)(void* context) = nullptr;
        // Asked before a call is made: SQLITE_OK lets it through, any other code is returned instead. May be
        // null. `path` is the file's name ("" for a temporary file).
        int (*before)(void* context, Op op, const char* path, void* readBuffer, int amount) = nullptr;
        // Runs a read on the file underneath, instead of a plain read. May be null.
        int (*read)(void* context, sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) = nullptr;
    };

    LayeredVfs(const char* name, Hooks hooks, void* context);
    ~LayeredVfs(); // unregisters; files still open through it must be closed first
    LayeredVfs(const LayeredVfs&) = delete;
    LayeredVfs& operator=(const LayeredVfs&) = delete;

    // Registers the layer under its name, as SQLite's default or not.
    void registerLayer(bool asDefault);
    sqlite3_vfs* vfs() { return &m_vfs; }

private:
    friend struct LayeredVfsCalls;
    sqlite3_vfs m_vfs{};
    Hooks m_hooks;
    void* m_context;
    bool m_registered = false;
};

} // namespace tavrin
