/*
 * Carries values between DbValue and one prepared SQLite statement. Text parameters are encoded
 * into chunks the statement owns, and SQLite gets only pointers to them, so those bytes must stay
 * untouched until reset() has cleared the bindings. The usual round is bind, step until false
 * while reading columns, then reset, which makes the chunks reusable. SQLite failures in
 * preparing, binding and stepping leave as DatabaseError.
 */
#include "core/database/SqliteStatement.h"

#include "core/database/DatabaseError.h"

#include <QStringEncoder>
#include <algorithm>
#include <sqlite3.h>

namespace tavrin {

// With a connection, its extended error code and message are used and `code` is not; without one,
// `code` supplies both.
void throwSqliteError(sqlite3* db, int code) {
    const int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    throw DatabaseError(std::string(message) + " (code " + std::to_string(extended) + ")", extended);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql)
    : m_db(db) {
    const QByteArray utf8 = sql.toUtf8();
    // The persistent flag tells SQLite that the statement will be kept and reused for long.
    const int rc = sqlite3_prepare_v3(db, utf8.constData(), static_cast<int>(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        throwSqliteError(db, rc);
    }
    // SQL holding only spaces or comments prepares with SQLITE_OK but yields no statement.
    if (m_stmt == nullptr) {
        throw DatabaseError("empty statement: " + sql.toStdString(), SQLITE_MISUSE);
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

void SqliteStatement::bind(int index, const DbValue& value) {
    int rc = SQLITE_OK;
    if (const auto* integer = std::get_if<qint64>(&value)) {
        rc = sqlite3_bind_int64(m_stmt, index, *integer);
    } else if (const auto* real = std::get_if<double>(&value)) {
        rc = sqlite3_bind_double(m_stmt, index, *real);
    } else if (const auto* text = std::get_if<QString>(&value)) {
        const std::string_view utf8 = storeUtf8(*text);
        // SQLITE_STATIC makes SQLite keep the pointer instead of copying. Empty text still gets a
        // non-null pointer, so it is bound as empty text, not as NULL.
        rc = sqlite3_bind_text64(m_stmt, index, utf8.data(), static_cast<sqlite3_uint64>(utf8.size()),
                                 SQLITE_STATIC, SQLITE_UTF8);
    } else {
        rc = sqlite3_bind_null(m_stmt, index);
    }
    if (rc != SQLITE_OK) {
        throwSqliteError(m_db, rc);
    }
}

std::string_view SqliteStatement::storeUtf8(const QString& text) {
    // Converted straight into the chunk (UTF-8 takes at most three bytes per UTF-16 unit), without an
    // allocation of its own.
    const std::size_t room = std::size_t(text.size()) * 3;
    constexpr std::size_t kChunkBytes = 4096;
    // Looks for a chunk with room for the worst case, moving only forward. With 2000 of 4096 bytes
    // used, a text of 1000 units needs 3000 and goes to the next chunk; one of 2000 units gets a
    // new chunk of 6000 unless a later one has room.
    while (m_currentChunk < m_textChunks.size() &&
           m_textChunks[m_currentChunk].capacity - m_textChunks[m_currentChunk].used < room) {
        ++m_currentChunk;
    }
    if (m_currentChunk == m_textChunks.size()) {
        const std::size_t capacity = std::max(kChunkBytes, room);
        // Growing the vector moves the TextChunk records but not the bytes they own, so pointers
        // already bound stay valid.
        m_textChunks.push_back(TextChunk{std::make_unique_for_overwrite<char[]>(capacity), capacity, 0});
    }
    TextChunk& chunk = m_textChunks[m_currentChunk];
    char* start = chunk.bytes.get() + chunk.used;
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const char* end = encoder.appendToBuffer(start, text);
    // Only the bytes written are counted: ten ASCII characters ask for room of 30 but use 10.
    chunk.used = std::size_t(end - chunk.bytes.get());
    return std::string_view(start, std::size_t(end - start));
}

// Parameters left without a value read as NULL; a value too many makes bind throw.
void SqliteStatement::bindAll(const DbArgs& args) {
    int index = 1;
    for (const DbValue& value : args) {
        bind(index++, value);
    }
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    throwSqliteError(m_db, rc);
}

int SqliteStatement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString SqliteStatement::columnName(int index) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

DbValue SqliteStatement::column(int index) const {
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(m_stmt, index));
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_stmt, index);
    case SQLITE_NULL:
        return std::monostate{};
    default: { // text, and blobs read as their bytes
        // The blob pointer is fetched before its length, the order SQLite advises. Blob bytes that
        // are not valid UTF-8 become replacement characters, so such a blob cannot be written back
        // unchanged.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_stmt, index));
        return QString::fromUtf8(bytes, sqlite3_column_bytes(m_stmt, index));
    }
    }
}

void SqliteStatement::reset() {
    sqlite3_reset(m_stmt);
    // Bindings are dropped before the chunks are marked empty, so SQLite holds no pointer to bytes
    // about to be overwritten.
    sqlite3_clear_bindings(m_stmt);
    for (TextChunk& chunk : m_textChunks) {
        chunk.used = 0; // the bytes stay for the next use
    }
    m_currentChunk = 0;
}

} // namespace tavrin
