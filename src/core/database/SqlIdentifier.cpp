/*
 * Wraps a name in double quotes after doubling inner ones: a"b becomes "a""b".
 */
#include "core/database/SqlIdentifier.h"

namespace tavrin {

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace tavrin
