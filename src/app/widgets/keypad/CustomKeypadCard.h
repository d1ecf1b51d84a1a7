#pragma once

#include "app/widgets/keypad/KeypadButton.h"

#include <QList>
#include <QRectF>
#include <QWidget>

namespace tavrin {

class TouchKey;

// The numeric keypad: a light-blue card with the 14 keys in five rows, sized to whatever height it is given.
// It changes no text itself; every key calls one of the caller's actions.
class CustomKeypadCard final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(QString)> onKeyPressed;
        std::function<void()> onBackspace;
        std::function<void()> onClear;
        std::function<void()> onSubmit;
    };

    explicit CustomKeypadCard(Actions actions, QWidget* parent = nullptr);

    static constexpr qreal kMargin = 12;
    static constexpr qreal kGap = 8;

    // Key rectangles, in key order, inside an inner area of `inner` (the card minus its margin).
    static QList<QRectF> keyRects(QSizeF inner);
    // Label size for a key of height h.
    static qreal labelPixelSize(qreal keyHeight) { return 0.42 * keyHeight; }

    // The key showing `label` ("7", "⌫", "✓"...); its objectName is "keypadKey_" plus the digit, "dot",
    // "backspace", "clear" or "submit".
    TouchKey* key(const QString& label) const;
    const QList<TouchKey*>& keys() const { return m_keys; }

    QSize sizeHint() const override { return {320, 380}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QList<TouchKey*> m_keys;
};

} // namespace tavrin
