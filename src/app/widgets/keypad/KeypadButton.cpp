/*
 * Builds the keypad's fixed key list. Its order matters: CustomKeypadCard breaks rows by it and
 * matches rectangles to keys by index.
 */
#include "app/widgets/keypad/KeypadButton.h"

namespace tavrin {

QList<KeypadButton> buildKeypadButtons(std::function<void(QString)> onKeyPressed,
                                       std::function<void()> onBackspace, std::function<void()> onClear,
                                       std::function<void()> onSubmit) {
    QList<KeypadButton> keys;
    for (const char* label : {"7", "8", "9", "4", "5", "6", "1", "2", "3", ".", "0"}) {
        const QString text = QString::fromLatin1(label);
        // Each key captures its own copy of the callback and text, so it works after this function
        // returns. An empty callback can be stored but must not be called, as std::function then
        // throws.
        keys.append(KeypadButton{text, [onKeyPressed, text] {
                                     onKeyPressed(text);
                                 }});
    }
    keys.append(KeypadButton{kKeypadBackspace, std::move(onBackspace)});
    keys.append(KeypadButton{kKeypadClear, std::move(onClear)});
    keys.append(KeypadButton{kKeypadSubmit, std::move(onSubmit)});
    return keys;
}

} // namespace tavrin
