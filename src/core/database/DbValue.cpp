#include "core/database/DbValue.h"

#include "core/database/FormatError.h"

#include <QLocale>
#include <cmath>

namespace tavrin {

std::optional<DbValue> presentValue(const Row& row, const QString& column) {
    const auto it = row.find(column);
    if (it == row.end() || isNull(it->second)) {
        return std::nullopt;
    }
    return it->second;
}

QString dbValueToText(const DbValue& value) {
    if (const auto* integer = std::get_if<qint64>(&value)) {
        return QString::number(*integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        QString text = QString::number(*real, 'g', QLocale::FloatingPointShortest);
        if (std::isfinite(*real) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
            text += QStringLiteral(".0"); // a real stays recognisable as one
        }
        return text;
    }
    if (const auto* text = std::get_if<QString>(&value)) {
        return *text;
    }
    return QStringLiteral("null");
}

std::optional<qint64> dbValueToInteger(const DbValue& value) {
    if (const auto* integer = std::get_if<qint64>(&value)) {
        return *integer;
    }
    const QString text = dbValueToText(value).trimmed();
    // only decimal digits with an optional sign; toLongLong alone would also take "0x1f" in base 0
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const bool sign = i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'));
        if (!sign && (c < QLatin1Char('0') || c > QLatin1Char('9'))) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const qint64 parsed = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

qint64 toServerId(const DbValue& value) {
    if (const auto parsed = dbValueToInteger(value)) {
        return *parsed;
    }
    throw FormatError("Invalid decimal integer: \"" + dbValueToText(value).toStdString() + "\"");
}

} // namespace tavrin
