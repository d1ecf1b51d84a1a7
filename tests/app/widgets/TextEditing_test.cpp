/*
 * Tests cursor-aware inserting and deleting in two forms: functions that take a text with its
 * selection and return a new one, and overloads that edit a QLineEdit in place. The first form
 * carries the edge cases in a table; the second only has to show that text and cursor end up in
 * the right place after a series of edits.
 */
#include "app/widgets/text/TextEditing.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace tavrin {
namespace {

TEST(TextEditing, InsertAndDeleteAtTheCursorAndOverSelections) {
    struct Case {
        const char* what;
        // A value is text, selection start and selection end in UTF-16 units. The start may lie
        // after the end, and -1 means no cursor, which is treated as the end of the text.
        TextEditValue before;
        bool insert;
        QString text;
        TextEditValue after;
    };
    // The emoji case counts units: "a" plus a surrogate pair is 3 long, so deleting at 3 must
    // remove two units and leave the cursor at 1. Half a pair would be broken text.
    const QList<Case> cases = {
        {"insert mid", {"abcd", 2, 2}, true, "XY", {"abXYcd", 4, 4}},
        {"insert over selection", {"abcd", 1, 3}, true, "Z", {"aZd", 2, 2}},
        {"insert over backward selection", {"abcd", 3, 1}, true, "Z", {"aZd", 2, 2}},
        {"insert without cursor appends", {"ab", -1, -1}, true, "c", {"abc", 3, 3}},
        {"insert at 0", {"ab", 0, 0}, true, "c", {"cab", 1, 1}},
        {"delete mid", {"abcd", 2, 2}, false, {}, {"acd", 1, 1}},
        {"delete at caret 0", {"abcd", 0, 0}, false, {}, {"abcd", 0, 0}},
        {"delete selection", {"abcd", 1, 3}, false, {}, {"ad", 1, 1}},
        {"delete without cursor from end", {"abc", -1, -1}, false, {}, {"ab", 2, 2}},
        {"delete surrogate pair whole", {"a\U0001F600", 3, 3}, false, {}, {"a", 1, 1}},
        {"delete on empty", {"", 0, 0}, false, {}, {"", 0, 0}},
        {"cursor past the end is clamped", {"ab", 9, 9}, true, "c", {"abc", 3, 3}},
    };
    for (const Case& c : cases) {
        const TextEditValue got = c.insert ? insertText(c.before, c.text) : deleteText(c.before);
        EXPECT_EQ(got, c.after) << c.what << ": got " << got.text.toStdString() << " " << got.selectionStart;
    }
}

TEST(TextEditing, LineEditKeepsItsCursor) {
    QLineEdit field;
    field.setText("1234");
    field.setCursorPosition(2);
    insertText(field, "x");
    EXPECT_EQ(field.text(), "12x34");
    EXPECT_EQ(field.cursorPosition(), 3);
    // Selects "12", so the delete removes the selection and not the character before it.
    field.setSelection(0, 2);
    deleteText(field);
    EXPECT_EQ(field.text(), "x34");
    EXPECT_EQ(field.cursorPosition(), 0);
    // With the cursor at 0 and nothing selected there is nothing to delete, and the text must
    // stay.
    deleteText(field);
    EXPECT_EQ(field.text(), "x34");
}

} // namespace
} // namespace tavrin
