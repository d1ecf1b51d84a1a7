#pragma once

#include <QString>

namespace tavrin {

// A table or column name as an SQL quoted identifier ("name", inner quotes doubled), so a name from the
// catalogue or a row map can never change the statement around it.
QString quoteIdentifier(const QString& name);

} // namespace tavrin
