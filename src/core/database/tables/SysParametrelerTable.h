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
};

} // namespace tavrin
