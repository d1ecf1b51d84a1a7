#pragma once

#include "app/widgets/keypad/KeyEntryTarget.h"
#include "app/widgets/keypad/KeypadMode.h"

#include <QWidget>

namespace tavrin {

class CustomKeypadCard;
class CustomLetterKeypadStandalone;

// The keyboard of a barcode entry: the numeric keypad or the letter keyboard (space "Boşluk", submit
// "Sorgula", keys 60 high), wired to the same four text operations. Shared by the docked keypad and the
// manual entry dialog.
class ModeKeyboard final : public QWidget {
    Q_OBJECT
public:
    // `target` must outlive the keyboard (it is the keyboard's owner).
    ModeKeyboard(KeyEntryTarget& target, KeypadMode mode, int keypadHeight, QWidget* parent = nullptr);

    void setMode(KeypadMode mode);
    KeypadMode mode() const { return m_mode; }
    CustomKeypadCard* keypad() const { return m_keypad; }
    CustomLetterKeypadStandalone* letters() const { return m_letters; }

    static constexpr qreal kLetterKeyHeight = 60;

private:
    KeypadMode m_mode;
    CustomKeypadCard* m_keypad = nullptr;
    CustomLetterKeypadStandalone* m_letters = nullptr;
};

} // namespace tavrin
