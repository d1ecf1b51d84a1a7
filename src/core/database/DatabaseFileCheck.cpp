#include "core/database/DatabaseFileCheck.h"

#include "core/database/DatabaseError.h"
#include "core/database/DatabaseFileLock.h"
#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/database/tables/SysSyncTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>
#include <sqlite3.h>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace tavrin {

namespace {

constexpr qint64 kHeaderSize = 100;

quint32 bigEndian32(const QByteArray& bytes, int offset) {
    return qFromBigEndian<quint32>(bytes.constData() + offset);
}

// Name, declared type, NOT NULL and primary-key position of every column, in declared order.
QStringList columnSignature(Executor& executor, const QString& table) {
    QStringList signature;
    for (const Row& column : executor.query(QStringLiteral("PRAGMA table_info(%1)").arg(table))) {
        QStringList parts;
        for (const char* key : {"name", "type", "notnull", "pk"}) {
            const auto it = column.find(QString::fromLatin1(key));
            parts << (it == column.end() ? QString() : dbValueToText(it->second));
        }
        signature << parts.join(QLatin1Char(' '));
    }
    return signature;
}

const QStringList& tableNames() {
    static const QStringList names{SysItemsTable::tableName, SysItemsAltbirimlerTable::tableName,
                                   SysParametrelerTable::tableName, SysSyncTable::tableName};
    return names;
}

// The columns this program creates, read once from a throw-away in-memory database.
const std::vector<QStringList>& expectedSignatures() {
    static const std::vector<QStringList> signatures = [] {
        Executor reference(std::make_unique<SqliteConnection>(QStringLiteral(":memory:")));
        SysItemsTable::createTable(reference);
        SysItemsAltbirimlerTable::createTable(reference);
        SysParametrelerTable::createTable(reference);
        SysSyncTable::createTable(reference);
        std::vector<QStringList> result;
        for (const QString& table : tableNames()) {
            result.push_back(columnSignature(reference, table));
        }
        return result;
    }();
    return signatures;
}

// A read of the file that failed: the job ends with it, the file is left alone.
[[noreturn]] void throwIoError(int code, const char* what, const QString& path) {
    throw DatabaseError(std::string(sqlite3_errstr(code)) + " (code " + std::to_string(code) + ", " + what +
                            "): " + path.toStdString(),
                        code);
}

} // namespace

bool isDamageCode(int sqliteCode) {
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

QString failureReason(int sqliteCode) {
    switch (sqliteCode & 0xff) {
    case SQLITE_FULL:
        return QStringLiteral("disk dolu");
    case SQLITE_IOERR:
        return QStringLiteral("disk okuma/yazma hatası");
    case SQLITE_CANTOPEN:
        return QStringLiteral("dosya açılamadı");
    case SQLITE_NOMEM:
        return QStringLiteral("bellek yetersiz");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("veritabanı başka bir işlem tarafından kullanılıyor");
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return QStringLiteral("dosyaya yazma izni yok");
    default:
        return {};
    }
}

bool looksTruncated(SqliteConnection& connection) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(connection.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK ||
        file == nullptr || file->pMethods == nullptr) {
        return false; // not open: nothing to judge
    }
    sqlite3_int64 size = 0;
    int rc = file->pMethods->xFileSize(file, &size);
    if (rc != SQLITE_OK) {
        throwIoError(rc, "size", connection.path());
    }
    if (size == 0) {
        return false; // created empty
    }
    QByteArray header(kHeaderSize, '\0');
    rc = file->pMethods->xRead(file, header.data(), int(kHeaderSize), 0);
    if (rc == SQLITE_IOERR_SHORT_READ) {
        return true; // fewer bytes than a header
    }
    if (rc != SQLITE_OK) {
        throwIoError(rc, "header", connection.path());
    }
    // Page size 1 stands for 65536; the in-header page count is valid only when the "version valid for"
    // number equals the change counter (SQLite keeps both since 3.7.0).
    const quint32 rawPageSize = (quint32(quint8(header[16])) << 8) | quint8(header[17]);
    const qint64 pageSize = rawPageSize == 1 ? 65536 : rawPageSize;
    const quint32 changeCounter = bigEndian32(header, 24);
    const quint32 pageCount = bigEndian32(header, 28);
    const quint32 validFor = bigEndian32(header, 92);
    if (validFor != changeCounter || pageSize < 512) {
        return false; // not a header we can judge: SQLite's own checks decide
    }
    if (QFileInfo(connection.path() + QStringLiteral("-wal")).size() > 0) {
        return false; // the log may hold the missing pages
    }
    return size < qint64(pageCount) * pageSize;
}

namespace {

// What a fresh connection's quick_check finds; empty when the file is sound or could not be read.
QStringList quickCheckFindings(const QString& path) {
    Executor checking(std::make_unique<SqliteConnection>(path, SqliteConnection::Open::existingOnly));
    QStringList findings;
    for (const Row& row : checking.query(QStringLiteral("PRAGMA quick_check"))) {
        const QString text = dbValueToText(row.begin()->second);
        // A page that could not be read is an I/O error, not damage in what was read.
        if (text.contains(QStringLiteral("error code=")) ||
            text.contains(QStringLiteral("failed to get page"))) {
            return {};
        }
        if (text != QStringLiteral("ok")) {
            findings << text;
        }
    }
    return findings;
}

} // namespace

bool damageConfirmed(const QString& path) {
    try {
        // Twice, and the same both times: a read failing on the way never says the same thing twice.
        const QStringList first = quickCheckFindings(path);
        return !first.isEmpty() && quickCheckFindings(path) == first;
    } catch (const DatabaseError& error) {
        return isDamageCode(error.code());
    }
}

void verifySchema(Executor& executor) {
    const auto& expected = expectedSignatures();
    for (qsizetype i = 0; i < tableNames().size(); ++i) {
        if (columnSignature(executor, tableNames()[i]) != expected[size_t(i)]) {
            throw DatabaseError("table " + tableNames()[i].toStdString() +
                                    " is missing or differs from the schema",
                                SQLITE_CORRUPT);
        }
    }
}

QString moveDatabaseAside(const QString& path) {
    const QString aside = path + QStringLiteral(".broken-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmsszzz"));
    const bool locked = DatabaseFileLock::whileHeld(path, [&path, &aside] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (!QFile::exists(path + suffix)) {
                continue;
            }
            if (!QFile::rename(path + suffix, aside + suffix) && !QFile::remove(path + suffix)) {
                throw DatabaseError("cannot move the damaged database aside: " +
                                    (path + suffix).toStdString());
            }
        }
    });
    if (!locked) {
        throw DatabaseError("the damaged database stays until the other process's synchronization ends: " +
                                path.toStdString(),
                            SQLITE_BUSY);
    }
    return aside;
}

std::optional<FileIdentity> fileIdentity(const QString& path) {
#ifdef Q_OS_UNIX
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity(quint64(info.st_dev), quint64(info.st_ino));
#else
    // Windows refuses to rename or remove a file another process holds open.
    return QFileInfo::exists(path) ? std::optional<FileIdentity>(FileIdentity{}) : std::nullopt;
#endif
}

} // namespace tavrin
