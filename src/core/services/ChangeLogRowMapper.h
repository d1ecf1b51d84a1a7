#pragma once

#include "core/database/DbValue.h"

namespace tavrin {

class SyncRecordsModel;

// Turns one change-log entry into its sys_sync row, not yet integrated.
class ChangeLogRowMapper {
public:
    static Row changeLogRow(const SyncRecordsModel& entry, qint64 changeId, qint64 company);
};

} // namespace tavrin
