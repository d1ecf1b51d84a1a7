#pragma once

#include "core/database/DbValue.h"

#include <QString>
#include <map>
#include <unordered_set>
#include <vector>

namespace tavrin {

class SyncRecordsModel;

// The change list sorted by what changed: module | kind | operation, in order of first appearance.
struct ChangeGroup {
    QString key;
    std::vector<qint64> changeIds; // list order, repeats kept
    std::vector<qint64> recordIds; // distinct, first-seen order
};

class ChangeGroups {
public:
    // Entries whose "id" is not an integer text are left out entirely.
    ChangeGroups(const std::vector<SyncRecordsModel>& entries, qint64 company);

    const std::vector<ChangeGroup>& groups() const { return m_groups; }
    // The change-log row of every entry kept, in list order.
    const std::vector<Row>& rows() const { return m_rows; }

private:
    size_t groupFor(const QString& key);

    std::vector<ChangeGroup> m_groups;
    std::vector<std::unordered_set<qint64>> m_seenRecords; // per group, beside recordIds
    std::map<QString, size_t> m_indexByKey;
    std::vector<Row> m_rows;
};

} // namespace tavrin
