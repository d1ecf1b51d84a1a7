#pragma once

#include "core/database/DbValue.h"

namespace tavrin {

class Executor;

// Company and branch parameters (sys_parametreler), matched by (firmaid, subeid or none, kod).
class SysParametrelerTable {
public:
    static const QString tableName;

    static void createTable(Executor& executor);
    // Without "firmaid" or "kod": a plain insert. Otherwise update the matching row or insert (conflict
    // rule replace). FormatError when "firmaid" is not an integer or decimal integer text.
    static qint64 upsertParametre(Executor& executor, const Row& row);
    // The branch's own row when a branch is given and has one, otherwise the company-wide row (subeid null
    // or empty); none when neither exists.
    static std::optional<Row> getByFirmaSubeAndKod(Executor& executor, qint64 firmaId,
                                                   const std::optional<QString>& subeId, const QString& kod);
};

} // namespace tavrin
