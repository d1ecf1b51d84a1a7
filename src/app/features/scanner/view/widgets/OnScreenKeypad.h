#pragma once

#include "app/widgets/keypad/KeyEntryTarget.h"
#include "app/widgets/keypad/KeypadMode.h"
#include "app/widgets/overlay/WidthAnimator.h"

#include <QWidget>
#include <algorithm>
#include <functional>
#include <limits>

class QLabel;

namespace tavrin {

class IconButton;
class KeypadModeTabs;
class ModeKeyboard;

// The keypad docked at the right of the wide kiosk screen: two mode tabs, a display of what has been typed
// (plain text: the hardware keyboard and scanner never type into it) and the keys of the current mode.
// The typed text survives mode changes and holds at most 32 characters.
class OnScreenKeypad final : public QWidget, public KeyEntryTarget {
    Q_OBJECT
public:
    explicit OnScreenKeypad(std::function<void(QString)> onSubmitted, QWidget* parent = nullptr);

    void append(const QString& text) override;
    void backspace() override;
    void clear() override;
    void submit() override;
    void setMode(KeypadMode mode);

    QString text() const { return m_text; }
    KeypadMode mode() const { return m_mode; }
    ModeKeyboard* keyboard() const { return m_keyboard; }
    int targetWidth() const { return m_width.target(); }

    static int widthFor(KeypadMode mode) { return mode == KeypadMode::numeric ? 430 : 600; }
    // The most it may be wide: a screen just over 900 keeps its centre usable by narrowing the letter keys.
    void setWidthLimit(int limit);
    int widthIn(KeypadMode mode) const { return std::min(widthFor(mode), m_widthLimit); }

    static constexpr int kMaxLength = 32;
    static constexpr int kKeypadHeight = 400;
    static constexpr qreal kRadius = 24;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshDisplay();

    std::function<void(QString)> m_onSubmitted;
    QString m_text;
    KeypadMode m_mode = KeypadMode::numeric;
    int m_widthLimit = std::numeric_limits<int>::max();
    WidthAnimator m_width;
    KeypadModeTabs* m_tabs = nullptr;
    QLabel* m_display = nullptr;
    IconButton* m_clear = nullptr;
    ModeKeyboard* m_keyboard = nullptr;
};

} // namespace tavrin
