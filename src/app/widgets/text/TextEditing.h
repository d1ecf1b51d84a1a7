#pragma once

#include <QString>

class QLineEdit;

namespace tavrin {

// A text with its cursor and selection, the way an on-screen key sees a field.
// start == end is a plain cursor; a negative position means the field has no cursor yet.
struct TextEditValue {
    QString text;
    int selectionStart = -1;
    int selectionEnd = -1;

    bool operator==(const TextEditValue&) const = default;
};

// What an on-screen key does to a field, written once for every screen that has a field and a keyboard.
// insertText: replaces the selection (or inserts at the cursor; appends when there is none) and puts the
// cursor after the new text. deleteText: removes the selection, else the character before the cursor
// (a surrogate pair as one), else nothing.
TextEditValue insertText(TextEditValue value, QString text);
TextEditValue deleteText(TextEditValue value);

// Shows `value` in a line edit, the cursor at the end of its selection.
void setValue(QLineEdit& field, const TextEditValue& value);

// The same operations on a line edit, keeping its cursor and selection in step.
void insertText(QLineEdit& field, QString text);
void deleteText(QLineEdit& field);

} // namespace tavrin
