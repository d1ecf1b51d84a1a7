#pragma once

namespace tavrin {

// One entry of a wire record's property list: its JSON key and the member that holds its value.
template <typename Record, typename Value> struct WireField {
    const char* key;
    Value Record::*member;
};

template <typename Record, typename Value>
WireField(const char*, Value Record::*) -> WireField<Record, Value>;

} // namespace tavrin
