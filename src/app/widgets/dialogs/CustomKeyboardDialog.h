#pragma once

#include "app/widgets/keypad/CustomKeypadCard.h"
#include "app/widgets/overlay/OverlayDialog.h"

#include <optional>

namespace tavrin {

class CustomKeypadTextField;
class IconButton;

// A dialog with a title, an optional line under it, the caller's text box and the numeric keypad, and a round
// red close button. It closes only when one of the caller's actions calls close(); whether a touch beside it
// closes it is the caller's choice (barrierTapped).
class CustomKeyboardDialog final : public OverlayDialog {
    Q_OBJECT
public:
    struct Content {
        QString title;
        std::optional<QString> subtitle;
        std::function<void()> onClose;
        CustomKeypadTextField* textField = nullptr; // the dialog takes ownership
        CustomKeypadCard::Actions keys;
    };

    explicit CustomKeyboardDialog(Content content, QWidget* parent = nullptr);

    CustomKeypadTextField* textField() const { return m_textField; }
    CustomKeypadCard* keypad() const { return m_keypad; }
    IconButton* closeButton() const { return m_close; }

    QSize panelSize(QSize window) const override;

    static constexpr int kKeypadHeight = 380;
    // The least the keypad is given on a low window (keys of about 40), before the window cuts the dialog.
    static constexpr int kMinKeypadHeight = 260;
    static constexpr int kRadius = 16;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The height of everything but the keypad at a width.
    int heightAroundKeypad(int width) const;
    int keypadHeightIn(int panelHeight, int width) const;

    CustomKeypadTextField* m_textField;
    CustomKeypadCard* m_keypad = nullptr;
    IconButton* m_close = nullptr;
};

} // namespace tavrin
