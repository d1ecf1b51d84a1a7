/*
 * Sorts change-log entries into groups while building their rows, all in the constructor. Each
 * kept entry is written as a row, then groupFor turns its key into an index that m_groups and
 * m_seenRecords share, so the two vectors must grow together.
 */
#include "core/services/ChangeGroups.h"

#include "core/models/SyncRecordsModel.h"
#include "core/services/ChangeLogRowMapper.h"
#include "core/services/IntegerText.h"

namespace tavrin {

ChangeGroups::ChangeGroups(const std::vector<SyncRecordsModel>& entries, qint64 company) {
    for (const SyncRecordsModel& entry : entries) {
        const auto changeId = IntegerText::parse(entry.id().value_or(QString()));
        if (!changeId) {
            continue;
        }
        const auto recordId = IntegerText::parse(entry.recordId().value_or(QString()));
        m_rows.push_back(ChangeLogRowMapper::changeLogRow(entry, *changeId, company));

        const QString key = entry.modul().value_or(QString()) + QLatin1Char('|') +
                            entry.tip().value_or(QString()) + QLatin1Char('|') +
                            entry.tur().value_or(QString());
        const size_t index = groupFor(key);
        ChangeGroup& group = m_groups[index];
        group.changeIds.push_back(*changeId);
        // Changes 5, 6 and 7 to records 10, 10 and 11 give changeIds {5, 6, 7} but recordIds {10,
        // 11}.
        if (recordId && m_seenRecords[index].insert(*recordId).second) {
            group.recordIds.push_back(*recordId);
        }
    }
}

size_t ChangeGroups::groupFor(const QString& key) {
    // A known key leaves the map unchanged and yields its first index.
    const auto [it, added] = m_indexByKey.emplace(key, m_groups.size());
    if (added) {
        m_groups.push_back(ChangeGroup{key, {}, {}});
        m_seenRecords.emplace_back();
    }
    return it->second;
}

} // namespace tavrin
