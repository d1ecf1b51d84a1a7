#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tavrin {

// A small round button showing one Material icon, on a filled circle or on nothing (close and clear buttons).
class IconButton final : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        char16_t icon = 0;
        QColor iconColor;
        QColor circle = Qt::transparent;
        int diameter = 40;
        int iconSize = 24;
        // Above 0: only the glyph's contour, drawn with a pen this wide (an outlined icon from a filled
        // glyph).
        qreal outline = 0;
    };

    explicit IconButton(Look look, QWidget* parent = nullptr);

    const Look& look() const { return m_look; }
    // Another icon or colour for the same button (a toggle that shows its state).
    void setLook(Look look);
    QSize sizeHint() const override { return {m_look.diameter, m_look.diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

} // namespace tavrin
