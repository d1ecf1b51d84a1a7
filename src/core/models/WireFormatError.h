#pragma once

#include <stdexcept>
#include <string>

namespace tavrin {

// A wire record that cannot be read: a value of the wrong kind, a number out of range, or no JSON object at
// all. what() reads "<Record>.<path>: <reason>", for example "PreLoginResponseModel.firmalar[0].id: expected
// a number, got string".
class WireFormatError : public std::runtime_error {
public:
    explicit WireFormatError(std::string reason, std::string path = {});

    const std::string& reason() const { return m_reason; }
    const std::string& path() const { return m_path; }

    // The same failure seen from the enclosing value; step is a key or "[index]".
    WireFormatError within(const std::string& step) const;

private:
    std::string m_reason;
    std::string m_path;
};

} // namespace tavrin
