/*
 * Works out the effect of a key as a step from one text-with-selection value to the next; the
 * QLineEdit overloads read the field into such a value, run the step and write the result back.
 * Each step ends in a plain cursor, not a selection. Positions count QString's UTF-16 units.
 */
#include "app/widgets/text/TextEditing.h"

#include <QLineEdit>
#include <utility>

namespace tavrin {

namespace {

// The selection in order and clamped to the text; no cursor means the end of the text.
std::pair<int, int> orderedSelection(const TextEditValue& value) {
    const int length = static_cast<int>(value.text.size());
    if (value.selectionStart < 0 || value.selectionEnd < 0) {
        return {length, length};
    }
    // A selection made backwards comes out in order: 5 to 2 in a text of length 4 gives {2, 4}.
    const int a = qBound(0, value.selectionStart, length);
    const int b = qBound(0, value.selectionEnd, length);
    return {qMin(a, b), qMax(a, b)};
}

TextEditValue valueOf(const QLineEdit& field) {
    if (field.hasSelectedText()) {
        const int start = field.selectionStart();
        return {field.text(), start, start + static_cast<int>(field.selectedText().size())};
    }
    return {field.text(), field.cursorPosition(), field.cursorPosition()};
}

} // namespace

TextEditValue insertText(TextEditValue value, QString text) {
    const auto [start, end] = orderedSelection(value);
    value.text.replace(start, end - start, text);
    const int cursor = start + static_cast<int>(text.size());
    return {value.text, cursor, cursor};
}

TextEditValue deleteText(TextEditValue value) {
    auto [start, end] = orderedSelection(value);
    // A plain cursor is first widened leftwards over one character, so both cases end in the same
    // remove().
    if (start == end) {
        if (start == 0) {
            return {value.text, 0, 0};
        }
        // Never split a surrogate pair (emoji, rare letters): they are one character to the user.
        start -= (start >= 2 && value.text.at(start - 1).isLowSurrogate() &&
                  value.text.at(start - 2).isHighSurrogate())
                     ? 2
                     : 1;
    }
    value.text.remove(start, end - start);
    return {value.text, start, start};
}

void setValue(QLineEdit& field, const TextEditValue& value) {
    field.setText(value.text);
    // Comes after setText(), which itself moves the cursor to the end of the text.
    field.setCursorPosition(value.selectionEnd);
}

void insertText(QLineEdit& field, QString text) {
    setValue(field, insertText(valueOf(field), std::move(text)));
}

void deleteText(QLineEdit& field) {
    setValue(field, deleteText(valueOf(field)));
}

} // namespace tavrin
