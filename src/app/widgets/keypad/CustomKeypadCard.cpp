/*
 * Creates the keypad's keys once and places them again on every resize. The constructor turns the
 * shared button list into child keys kept in list order; resizeEvent gets rectangles that keyRects
 * computes from that same list and pairs the two by index. Painting draws just the card behind,
 * since the keys are separate child widgets.
 */
#include "app/widgets/keypad/CustomKeypadCard.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/keys/RaisedSurface.h"
#include "app/widgets/keys/TouchKey.h"

#include <QPainter>

namespace tavrin {

namespace {

constexpr qreal kCardRadius = 16;
constexpr qreal kKeyRadius = 10;

// Picks colours by comparing the label with the shared constants. The font gets no size here,
// because resizeEvent derives it from the key height.
TouchKey::Look lookFor(const QString& label) {
    const TouchTheme& t = AppTheme::touch();
    TouchKey::Look look{t.keyFace, t.keyLabel, QFont(), kKeyRadius};
    if (label == kKeypadBackspace) {
        look.label = t.keyRed;
    } else if (label == kKeypadClear) {
        look.face = t.keyRed;
        look.label = Qt::white;
    } else if (label == kKeypadSubmit) {
        look.face = t.keyGreen;
        look.label = Qt::white;
    }
    look.font.setBold(true);
    return look;
}

// Stable names for tests and automation: "keypadKey_7", "keypadKey_dot", "keypadKey_backspace"...
QString objectNameFor(const QString& label) {
    if (label == QStringLiteral(".")) {
        return QStringLiteral("keypadKey_dot");
    }
    if (label == kKeypadBackspace) {
        return QStringLiteral("keypadKey_backspace");
    }
    if (label == kKeypadClear) {
        return QStringLiteral("keypadKey_clear");
    }
    if (label == kKeypadSubmit) {
        return QStringLiteral("keypadKey_submit");
    }
    return QStringLiteral("keypadKey_") + label;
}

} // namespace

CustomKeypadCard::CustomKeypadCard(Actions actions, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("customKeypadCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    const QList<KeypadButton> buttons =
        buildKeypadButtons(actions.onKeyPressed, actions.onBackspace, actions.onClear, actions.onSubmit);
    for (int i = 0; i < buttons.size(); ++i) {
        auto* key = new TouchKey(buttons[i].label, lookFor(buttons[i].label), this);
        key->setObjectName(objectNameFor(buttons[i].label));
        // The connection keeps its own copy of the function, so it outlasts this local list;
        // whatever the action refers to must live as long as the key can be pressed.
        connect(key, &TouchKey::activated, this, buttons[i].onPressed);
        m_keys.append(key);
    }
}

QList<QRectF> CustomKeypadCard::keyRects(QSizeF inner) {
    // At the size hint of 320 by 380 the inner area is 296 by 356, so w is 90.67, h is 64.8 and
    // left is 4.
    const qreal w = (inner.width() - 24) / 3;
    const qreal h = (inner.height() - 4 * kGap) / 5;
    // Three keys and two gaps leave 8 of the width over; split it so the block sits centred.
    const qreal left = (inner.width() - (3 * w + 2 * kGap)) / 2;
    QList<QRectF> rects;
    qreal x = left;
    qreal y = 0;
    // The callbacks can be empty because only the labels are read. At the size above, a fourth key
    // would start at 300 and so wraps, while submit, 189.33 wide, starts at 102.67 after C and
    // ends at 292, level with the third column.
    for (const KeypadButton& key : buildKeypadButtons({}, {}, {}, {})) {
        const qreal width = key.label == kKeypadSubmit ? 2 * w + kGap : w;
        // Wrap when the key would pass the right edge (a small tolerance absorbs rounding).
        if (x > left && x + width > inner.width() + 0.01) {
            x = left;
            y += h + kGap;
        }
        rects.append(QRectF(x, y, width, h));
        x += width + kGap;
    }
    return rects;
}

TouchKey* CustomKeypadCard::key(const QString& label) const {
    for (TouchKey* k : m_keys) {
        if (k->text() == label) {
            return k;
        }
    }
    return nullptr;
}

void CustomKeypadCard::resizeEvent(QResizeEvent*) {
    const QRectF inner = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QList<QRectF> rects = keyRects(inner.size());
    for (int i = 0; i < m_keys.size(); ++i) {
        const QRectF r = rects[i].translated(inner.topLeft());
        m_keys[i]->setGeometry(snapToPixels(r));
        TouchKey::Look look = m_keys[i]->look();
        // A very low card can give a key height near or below zero, and QFont rejects pixel sizes
        // under 1.
        look.font.setPixelSize(qMax(1, qRound(labelPixelSize(r.height()))));
        m_keys[i]->setLook(look);
    }
}

void CustomKeypadCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The strip left free at the sides and bottom gives the shadow room inside the widget, which
    // clips its painting.
    const QRectF card = QRectF(rect()).adjusted(1, 0.5, -1, -2);
    paintRaisedSurface(p, card, kCardRadius, AppTheme::touch().keypadCard,
                       ShadowSpec{1, 2, QColor(0, 0, 0, 45)});
}

} // namespace tavrin
