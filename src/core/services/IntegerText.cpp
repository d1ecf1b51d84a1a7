/*
 * Checks every character after an optional sign before converting, so that only ASCII digits reach
 * toLongLong, which is left to catch overflow.
 */
#include "core/services/IntegerText.h"

namespace tavrin {

std::optional<qint64> IntegerText::parse(const QString& text) {
    const QString trimmed = text.trimmed();
    const int digitsFrom =
        trimmed.startsWith(QLatin1Char('+')) || trimmed.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Empty text (0 <= 0) and a lone sign (1 <= 1) both stop here.
    if (trimmed.size() <= digitsFrom) {
        return std::nullopt;
    }
    for (int i = digitsFrom; i < trimmed.size(); ++i) {
        if (trimmed[i] < QLatin1Char('0') || trimmed[i] > QLatin1Char('9')) {
            return std::nullopt;
        }
    }
    bool ok = false;
    // QString::toLongLong rejects a leading '+', so read the digits and apply the sign ourselves.
    const qint64 magnitude = trimmed.mid(digitsFrom).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return trimmed.startsWith(QLatin1Char('-')) ? -magnitude : magnitude;
}

} // namespace tavrin
