#pragma once

#include <QHashFunctions>
#include <QString>
#include <concepts>
#include <cstddef>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrin {

namespace modelhash {

inline std::size_t combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

inline std::size_t of(const QString& value) {
    return qHash(value);
}
template <std::integral T> std::size_t of(T value);
template <typename T> std::size_t of(const std::optional<T>& value);
template <typename T> std::size_t of(const std::vector<T>& values);
template <typename Record>
requires requires(const Record& record) {
    record.hash();
}
std::size_t of(const Record& record);

template <std::integral T> std::size_t of(T value) {
    return std::hash<T>{}(value);
}

// Null and an empty value hash apart, like they compare apart.
template <typename T> std::size_t of(const std::optional<T>& value) {
    return value ? combine(1, of(*value)) : 0;
}

template <typename T> std::size_t of(const std::vector<T>& values) {
    std::size_t seed = values.size();
    for (const T& value : values) {
        seed = combine(seed, of(value));
    }
    return seed;
}

template <typename Record>
requires requires(const Record& record) {
    record.hash();
}
std::size_t of(const Record& record) {
    return record.hash();
}

} // namespace modelhash

// Common base of every wire record. Equality and the hash run over the record's property list
// (Derived::kFields, every field in field order); lists inside are compared and hashed element by element.
// Records of different types never compare.
template <typename Derived> class BaseModel {
public:
    std::size_t hash() const {
        const auto& self = static_cast<const Derived&>(*this);
        return std::apply(
            [&self](const auto&... field) {
                std::size_t seed = 0;
                ((seed = modelhash::combine(seed, modelhash::of(self.*field.member))), ...);
                return seed;
            },
            Derived::kFields);
    }

    friend bool operator==(const Derived& a, const Derived& b) {
        return std::apply(
            [&a, &b](const auto&... field) { return ((a.*field.member == b.*field.member) && ...); },
            Derived::kFields);
    }

    friend std::size_t qHash(const Derived& record, std::size_t seed = 0) {
        return modelhash::combine(seed, record.hash());
    }
};

} // namespace tavrin

template <typename Record>
requires std::derived_from<Record, tavrin::BaseModel<Record>>
struct std::hash<Record> {
    std::size_t operator()(const Record& record) const { return record.hash(); }
};
