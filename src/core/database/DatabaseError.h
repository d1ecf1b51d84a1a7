#pragma once

#include <stdexcept>
#include <string>

namespace tavrin {

// A failure reported by SQLite (or by opening the database); what() carries SQLite's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const std::string& message, int code = 0)
        : std::runtime_error(message)
        , m_code(code) {}
    // SQLite's extended result code, 0 when the failure did not come from SQLite.
    int code() const { return m_code; }

private:
    int m_code;
};

} // namespace tavrin
