/*
 * Turns clock readings into local date-time text and reads such text back, cutting the fraction to
 * what QDateTime can hold.
 */
#include "core/cache/SyncTimeText.h"

#include <QRegularExpression>

namespace tavrin {

QString formatLocalDateTime(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const qint64 micros = duration_cast<microseconds>(when.time_since_epoch()).count();
    qint64 millis = micros / 1000;
    qint64 subMillis = micros % 1000;
    // Division truncates toward zero, so -1 µs gives 0 ms and a remainder of -1; after the borrow
    // it is -1 ms and 999, printed as .999999.
    if (subMillis < 0) { // before 1970: keep the remainder positive
        subMillis += 1000;
        millis -= 1;
    }
    QString text = QDateTime::fromMSecsSinceEpoch(millis, Qt::LocalTime)
                       .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // Padded to three digits: 7 becomes 007, so .123 grows to .123007 and not .1237.
    if (subMillis != 0) {
        text += QStringLiteral("%1").arg(subMillis, 3, 10, QLatin1Char('0'));
    }
    return text;
}

std::optional<QDateTime> parseLocalDateTime(const QString& text) {
    // Qt reads at most milliseconds; cut longer fractions to three digits first.
    static const QRegularExpression longFraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString trimmed = text.trimmed();
    trimmed.replace(longFraction, QStringLiteral("\\1"));
    const QDateTime parsed = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        return std::nullopt;
    }
    return parsed;
}

} // namespace tavrin
