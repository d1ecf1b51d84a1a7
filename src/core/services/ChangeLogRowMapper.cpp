/*
 * Maps an entry's optional fields to a fixed set of columns, so each row has the same keys
 * whatever the server left out.
 */
#include "core/services/ChangeLogRowMapper.h"

#include "core/models/SyncRecordsModel.h"

namespace tavrin {

Row ChangeLogRowMapper::changeLogRow(const SyncRecordsModel& entry, qint64 changeId, qint64 company) {
    // A missing company falls back to the one passed in; other missing fields become empty text,
    // not null.
    return Row{
        {QStringLiteral("vexa_id"), changeId},
        {QStringLiteral("firmaid"), entry.firmaid().value_or(QString::number(company))},
        {QStringLiteral("record_id"), entry.recordId().value_or(QString())},
        {QStringLiteral("record_change_datetime"), entry.recordChangeDatetime().value_or(QString())},
        {QStringLiteral("modul"), entry.modul().value_or(QString())},
        {QStringLiteral("tip"), entry.tip().value_or(QString())},
        {QStringLiteral("tur"), entry.tur().value_or(QString())},
        {QStringLiteral("is_entegrated"), QStringLiteral("0")},
    };
}

} // namespace tavrin
