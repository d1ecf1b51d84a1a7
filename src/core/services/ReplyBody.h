#pragma once

// Reading a back-office reply body safely: bounded nesting and a bounded number of values before any JSON
// value is built, and a short excerpt for the debug console.

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

namespace tavrin {

class ReplyBody {
public:
    // Far beyond any real record; nlohmann copies values recursively, so deeper bodies could exhaust the
    // stack.
    static constexpr int kMaxDepth = 256;
    // Far above the largest real page (200 products with their units and documents).
    static constexpr qint64 kMaxBytes = 64LL * 1024 * 1024;
    // Every JSON value of a decoded body takes tens of bytes, whatever its text takes: a body of tiny values
    // ("[0,0,0,...]") under kMaxBytes would decode into gigabytes. The largest real reply (a change list of
    // 10,000 entries) holds about 150,000 values.
    static constexpr qint64 kMaxValues = 2'000'000;
    // How much of a failed reply's body reaches the debug console.
    static constexpr qsizetype kLoggedBytes = 2048;

    struct Decoded {
        bool tooDeep = false;                        // nests deeper than kMaxDepth, so not decoded
        bool tooManyValues = false;                  // holds more than kMaxValues values, so not decoded
        std::optional<nlohmann::ordered_json> value; // none when not JSON (or too deep)
    };

    // What a body would decode into, counted on its text (brackets and commas inside strings do not count).
    struct Shape {
        bool tooDeep = false;       // arrays and objects nest deeper than kMaxDepth
        bool tooManyValues = false; // more than kMaxValues values and members
    };
    static Shape shapeOf(const QByteArray& body);
    // The decoded body, or the reason it was not decoded, for a body whose shape is out of bounds.
    static std::optional<Decoded> refusal(const QByteArray& body);
    // The decoded body.
    static Decoded read(const QByteArray& body);
    // The start of a body for the console, with the full size when it was cut.
    static QString excerpt(const QByteArray& body);
};

} // namespace tavrin
