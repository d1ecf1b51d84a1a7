/*
 * Holds both keyboards of a barcode entry in one column and shows the one for the current mode.
 * Both are built up front and send their keys to the same target, so switching modes only changes
 * visibility and leaves the entered text alone. Clearing is wired to the numeric keypad only.
 */
#include "app/widgets/keypad/ModeKeyboard.h"

#include "app/widgets/keyboard/CustomLetterKeypadStandalone.h"
#include "app/widgets/keypad/CustomKeypadCard.h"

#include <QVBoxLayout>

namespace tavrin {

ModeKeyboard::ModeKeyboard(KeyEntryTarget& target, KeypadMode mode, int keypadHeight, QWidget* parent)
    : QWidget(parent)
    , m_mode(mode) {
    setObjectName(QStringLiteral("modeKeyboard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Capturing the reference parameter binds to the target object itself, so these lambdas stay
    // valid after the constructor returns.
    const auto append = [&target](QString text) {
        target.append(text);
    };
    const auto backspace = [&target] {
        target.backspace();
    };
    const auto submit = [&target] {
        target.submit();
    };
    m_keypad = new CustomKeypadCard(
        CustomKeypadCard::Actions{append, backspace, [&target] { target.clear(); }, submit}, this);
    m_keypad->setFixedHeight(keypadHeight);
    column->addWidget(m_keypad);
    m_letters = new CustomLetterKeypadStandalone(
        CustomLetterKeypadStandalone::Actions{append, backspace, submit}, QStringLiteral("Boşluk"),
        QStringLiteral("Sorgula"), kLetterKeyHeight, this);
    column->addWidget(m_letters);
    // Only the current mode's keys take space; the letter keyboard resets its caps lock each time it shows.
    m_keypad->setVisible(mode == KeypadMode::numeric);
    m_letters->setVisible(mode == KeypadMode::alphanumeric);
}

// Asking for the mode already shown returns early, so the visible keyboard is left undisturbed.
void ModeKeyboard::setMode(KeypadMode mode) {
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    m_keypad->setVisible(mode == KeypadMode::numeric);
    m_letters->setVisible(mode == KeypadMode::alphanumeric);
}

} // namespace tavrin
