#include "core/database/DatabaseFileCheck.h"

#include "core/database/DatabaseError.h"
#include "core/database/Executor.h"
#include "core/database/SqliteConnection.h"
#include "core/database/tables/SysItemsAltbirimlerTable.h"
#include "core/database/tables/SysItemsTable.h"
#include "core/database/tables/SysParametrelerTable.h"
#include "core/database/tables/SysSyncTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <sqlite3.h>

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

} // namespace

bool isDamageCode(int sqliteCode) {
    const int primary = sqliteCode & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool looksTruncated(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.size() == 0) {
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return false; // opening will report what is wrong
    }
    const QByteArray header = file.read(kHeaderSize);
    if (header.size() < kHeaderSize) {
        return true;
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
    if (QFileInfo(path + QStringLiteral("-wal")).size() > 0) {
        return false; // the log may hold the missing pages
    }
    return file.size() < qint64(pageCount) * pageSize;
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
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (!QFile::exists(path + suffix)) {
            continue;
        }
        if (!QFile::rename(path + suffix, aside + suffix) && !QFile::remove(path + suffix)) {
            throw DatabaseError("cannot move the damaged database aside: " + (path + suffix).toStdString());
        }
    }
    return aside;
}

} // namespace tavrin
