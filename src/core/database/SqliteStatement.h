#pragma once

#include "core/database/DbValue.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tavrin {

// One prepared statement: bind, step, read columns, reset for the next use.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QString& sql); // DatabaseError when the SQL does not prepare
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Index from 1. Text is converted into the statement's own buffer and bound without SQLite copying it
    // again; it stays valid until reset().
    void bind(int index, const DbValue& value);
    void bindAll(const DbArgs& args);
    // True when a row is ready to read, false when the statement has finished.
    bool step();
    int columnCount() const;
    QString columnName(int index) const;
    DbValue column(int index) const;
    // Ready for the next use: cursor reset, bindings cleared.
    void reset();

    bool inUse() const { return m_inUse; }
    void setInUse(bool inUse) { m_inUse = inUse; }

private:
    // UTF-8 of `text` in the buffer: chunks that never grow once written to, so earlier bindings stay put.
    std::string_view storeUtf8(const QString& text);

    // Raw bytes, so that room for a conversion is not zero-filled first.
    struct TextChunk {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t used = 0;
    };

    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_inUse = false;
    std::vector<TextChunk> m_textChunks;
    std::size_t m_currentChunk = 0;
};

// Raises the connection's current error as a DatabaseError.
[[noreturn]] void throwSqliteError(sqlite3* db, int code);

} // namespace tavrin
