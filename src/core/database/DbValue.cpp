/*
 * Implements Row as a vector of name and value pairs, and the conversions from a DbValue to text
 * and integers. Columns are added through emplace, which keeps names unique; lookup, equality and
 * erasing by name rely on that. Integer parsing goes through the text form, so dbValueToText also
 * decides which values count as integers.
 */
#include "core/database/DbValue.h"

#include "core/database/FormatError.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace tavrin {

Row::Row(std::initializer_list<std::pair<const QString, DbValue>> columns) {
    m_columns.reserve(columns.size());
    for (const auto& [column, value] : columns) {
        emplace(column, value);
    }
}

Row::iterator Row::find(const QString& column) {
    return std::find_if(m_columns.begin(), m_columns.end(),
                        [&column](const value_type& entry) { return entry.first == column; });
}

Row::const_iterator Row::find(const QString& column) const {
    return std::find_if(m_columns.begin(), m_columns.end(),
                        [&column](const value_type& entry) { return entry.first == column; });
}

DbValue& Row::at(const QString& column) {
    const auto it = find(column);
    if (it == end()) {
        throw std::out_of_range("row has no column " + column.toStdString());
    }
    return it->second;
}

const DbValue& Row::at(const QString& column) const {
    // The shared lookup changes nothing, and the result becomes const again on return.
    return const_cast<Row&>(*this).at(column);
}

DbValue& Row::operator[](const QString& column) {
    // The null is used only for a missing column; a present one keeps its value.
    return emplace(column, DbValue()).first->second;
}

std::pair<Row::iterator, bool> Row::emplace(QString column, DbValue value) {
    if (const auto it = find(column); it != end()) {
        return {it, false};
    }
    // Growing the vector can move the entries, so iterators and references taken earlier may no
    // longer hold after a column is added.
    m_columns.emplace_back(std::move(column), std::move(value));
    return {std::prev(m_columns.end()), true};
}

std::pair<Row::iterator, bool> Row::insert_or_assign(QString column, DbValue value) {
    // A null placeholder goes in first, so `value` is still intact to be assigned whether the
    // column was present or new.
    auto [it, added] = emplace(std::move(column), DbValue());
    it->second = std::move(value);
    return {it, added};
}

Row::size_type Row::erase(const QString& column) {
    const auto it = find(column);
    if (it == end()) {
        return 0;
    }
    m_columns.erase(it);
    return 1;
}

bool operator==(const Row& a, const Row& b) {
    // With equal sizes and unique names, finding each column of `a` in `b` is enough. Values must
    // match in type too: integer 1 differs from real 1.0.
    return a.size() == b.size() && std::all_of(a.begin(), a.end(), [&b](const Row::value_type& entry) {
               const auto other = b.find(entry.first);
               return other != b.end() && other->second == entry.second;
           });
}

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
        // The stored value's digits, never an exponent: 1e20 and 1e-07 mean nothing to an operator.
        QString text = QString::number(*real, 'f', QLocale::FloatingPointShortest);
        // For example, 1e20 gives 100000000000000000000 and then gains ".0", while 0.5 already has
        // its point. Infinity and NaN stay as words.
        if (std::isfinite(*real) && !text.contains(QLatin1Char('.'))) {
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
    // Reals and null fail here by their text: 5.0 reads "5.0" and stops at the point, null reads
    // "null".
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
    // Empty text, a lone sign and numbers beyond 64 bits pass the loop but fail the conversion,
    // giving none.
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}

qint64 toServerId(const DbValue& value) {
    if (const auto parsed = dbValueToInteger(value)) {
        return *parsed;
    }
    throw FormatError("Invalid decimal integer: \"" + dbValueToText(value).toStdString() + "\"");
}

} // namespace tavrin
