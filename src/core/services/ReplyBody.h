#pragma once

// Reading a back-office reply body safely: bounded nesting before any JSON value is built, and a short
// excerpt for the debug console.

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
    // How much of a failed reply's body reaches the debug console.
    static constexpr qsizetype kLoggedBytes = 2048;

    struct Decoded {
        bool tooDeep = false;                        // nests deeper than kMaxDepth, so not decoded
        std::optional<nlohmann::ordered_json> value; // none when not JSON (or too deep)
    };

    // True when arrays and objects nest deeper than kMaxDepth (brackets inside strings do not count).
    static bool nestsTooDeep(const QByteArray& body);
    // The decoded body.
    static Decoded read(const QByteArray& body);
    // The start of a body for the console, with the full size when it was cut.
    static QString excerpt(const QByteArray& body);
};

} // namespace tavrin
