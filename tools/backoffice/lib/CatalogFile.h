#pragma once

#include <QString>

namespace tavrin {

struct BackofficeState;

// Reads a catalogue file ({"firmalar", "users", "parameters", "products"}) into the stores. Products are
// taken one at a time while parsing, so a catalogue of many thousands of products never exists as one JSON
// tree.
class CatalogFile {
public:
    // Replaces users, companies, parameters and products, and empties the change log. Throws
    // std::runtime_error naming the file on any read or format error; the state is unchanged then.
    static void load(const QString& path, BackofficeState& state);
};

} // namespace tavrin
