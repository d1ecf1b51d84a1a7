#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace tavrin {

// Local date-time text without a zone: 2026-12-14T15:57:35.123, with three more digits when the
// microseconds below the millisecond are not zero (2026-12-14T15:57:35.123456).
QString formatLocalDateTime(std::chrono::system_clock::time_point when);

// Reads ISO-8601 date-time text (fractions of any length; microseconds are dropped because QDateTime keeps
// milliseconds); none when the text is not a date-time.
std::optional<QDateTime> parseLocalDateTime(const QString& text);

} // namespace tavrin
