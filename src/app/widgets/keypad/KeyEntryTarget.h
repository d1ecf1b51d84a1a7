#pragma once

#include <QString>

namespace tavrin {

// What the keys of a barcode entry act on: the docked keypad's text or the manual entry dialog's field.
class KeyEntryTarget {
public:
    virtual ~KeyEntryTarget() = default;
    virtual void append(const QString& text) = 0;
    virtual void backspace() = 0;
    virtual void clear() = 0;
    virtual void submit() = 0;
};

} // namespace tavrin
