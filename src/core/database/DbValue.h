#pragma once

// A database value and a row as the table operations exchange them: integer, real, text or null, keyed by
// column name.

#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace tavrin {

using DbValue = std::variant<std::monostate, qint64, double, QString>;
using DbArgs = std::vector<DbValue>;

// A row: column name to value, with a map's interface, kept in column order. A row read from the database has
// its result's columns in order (for "SELECT *" the table's declared order), which is how the database viewer
// shows them; a row built by the program keeps the order it was built in, which is the column order of the
// INSERT or UPDATE written from it. A name occurs once: adding a present one keeps the first value, as a map
// does (a result with two columns of one name keeps the first). Lookups are linear: rows have a few dozen
// columns at most.
class Row {
public:
    using key_type = QString;
    using mapped_type = DbValue;
    using value_type = std::pair<QString, DbValue>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    Row() = default;
    Row(std::initializer_list<std::pair<const QString, DbValue>> columns);

    iterator begin() { return m_columns.begin(); }
    iterator end() { return m_columns.end(); }
    const_iterator begin() const { return m_columns.begin(); }
    const_iterator end() const { return m_columns.end(); }
    size_type size() const { return m_columns.size(); }
    bool empty() const { return m_columns.empty(); }
    void reserve(size_type columns) { m_columns.reserve(columns); }

    iterator find(const QString& column);
    const_iterator find(const QString& column) const;
    bool contains(const QString& column) const { return find(column) != end(); }
    size_type count(const QString& column) const { return contains(column) ? 1 : 0; }
    // std::out_of_range for a column the row lacks.
    DbValue& at(const QString& column);
    const DbValue& at(const QString& column) const;
    // A missing column is added at the end, null.
    DbValue& operator[](const QString& column);

    // Adds the column at the end unless present; the iterator to the column and whether it was added.
    std::pair<iterator, bool> emplace(QString column, DbValue value);
    std::pair<iterator, bool> insert(value_type column) {
        return emplace(std::move(column.first), std::move(column.second));
    }
    // Replaces the value in place, or adds the column at the end.
    std::pair<iterator, bool> insert_or_assign(QString column, DbValue value);
    size_type erase(const QString& column);
    iterator erase(const_iterator position) { return m_columns.erase(position); }
    void clear() { m_columns.clear(); }

    // The same columns with the same values, in any order.
    friend bool operator==(const Row& a, const Row& b);

private:
    std::vector<value_type> m_columns;
};

inline bool isNull(const DbValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

// The value of `column`, or none when the row lacks it or holds null there.
std::optional<DbValue> presentValue(const Row& row, const QString& column);

// Text form of a value: integers in decimal, reals in shortest form, text unchanged, null as "null".
QString dbValueToText(const DbValue& value);

// An integer unchanged; anything else read as decimal integer text ("42", " -7 "). FormatError otherwise.
qint64 toServerId(const DbValue& value);

// The integer in a value (integer, or decimal text); none otherwise.
std::optional<qint64> dbValueToInteger(const DbValue& value);

} // namespace tavrin
