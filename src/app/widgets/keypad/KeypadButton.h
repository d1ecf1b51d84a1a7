#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace tavrin {

// One key of the numeric keypad: what it shows and what touching it does.
struct KeypadButton {
    QString label;
    std::function<void()> onPressed;
};

inline const QString kKeypadBackspace = QStringLiteral("⌫");
inline const QString kKeypadClear = QStringLiteral("C");
inline const QString kKeypadSubmit = QStringLiteral("✓");

// The 14 keys in keypad order (7 8 9 / 4 5 6 / 1 2 3 / . 0 ⌫ / C ✓), wired to the caller's four actions.
QList<KeypadButton> buildKeypadButtons(std::function<void(QString)> onKeyPressed,
                                       std::function<void()> onBackspace, std::function<void()> onClear,
                                       std::function<void()> onSubmit);

} // namespace tavrin
