/*
 * Shows the keypad mode as two equally wide buttons and reports the user's choice. A press on the
 * other tab goes through setMode, which stores the mode and restyles both buttons, and then emits
 * modeSelected. Calling setMode from code takes the same path without the signal, so an owner can
 * sync the tabs without causing a loop.
 */
#include "app/widgets/keypad/KeypadModeTabs.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace tavrin {

namespace {

// The #AARRGGBB form keeps the alpha; the default name() would drop it and turn transparent fills
// into solid black.
QString css(const QColor& c) {
    return c.name(QColor::HexArgb);
}

} // namespace

KeypadModeTabs::KeypadModeTabs(Look look, KeypadMode mode, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_mode(mode) {
    setObjectName(QStringLiteral("keypadModeTabs"));
    setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(this);
    const int pad = m_look.stripPadding;
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(m_look.gap);
    auto makeTab = [this, row](const QString& label, const QString& name, KeypadMode tabMode) {
        auto* tab = new QPushButton(label, this);
        tab->setObjectName(name);
        // Without a focus policy, touching a tab leaves the keyboard focus in the text field being
        // edited.
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setFixedHeight(m_look.tabHeight);
        tab->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tab->setFont(m_look.text.font());
        // Acts on the press, like the keys.
        connect(tab, &QPushButton::pressed, this, [this, tabMode] {
            // Pressing the current tab does nothing. For the other one the mode is stored before
            // the signal, so a slot that reads mode() already gets the new value.
            if (tabMode != m_mode) {
                setMode(tabMode);
                emit modeSelected(tabMode);
            }
        });
        row->addWidget(tab, 1);
        return tab;
    };
    m_numeric = makeTab(m_look.numericLabel, QStringLiteral("modeTabNumeric"), KeypadMode::numeric);
    m_letters = makeTab(m_look.letterLabel, QStringLiteral("modeTabLetters"), KeypadMode::alphanumeric);
    // Must follow both makeTab calls, because restyle dereferences both button pointers.
    restyle();
}

void KeypadModeTabs::setMode(KeypadMode mode) {
    m_mode = mode;
    restyle();
}

void KeypadModeTabs::restyle() {
    for (QPushButton* tab : {m_numeric, m_letters}) {
        // True when both comparisons agree: in letter mode the letter tab gives false == false, so
        // it is current, and the numeric tab gives true == false, so it is not.
        const bool current = (tab == m_numeric) == (m_mode == KeypadMode::numeric);
        const QColor fill = current ? m_look.currentFill : QColor(Qt::transparent);
        const QColor border = current ? m_look.currentBorder : QColor(Qt::transparent);
        tab->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3;"
                           " border-radius: %4px; padding: 0; font-size: %5px; font-weight: %6; }")
                .arg(css(fill), css(current ? m_look.text.color : m_look.otherText), css(border))
                .arg(m_look.tabRadius)
                .arg(m_look.text.pixelSize)
                .arg(m_look.text.weight));
        if (current && m_look.currentShadow) {
            // The widget owns its effect and deletes the previous one when another, or null, is
            // set, so repeated restyling does not pile up shadows.
            auto* shadow = new QGraphicsDropShadowEffect(tab);
            shadow->setColor(QColor(0, 0, 0, 30));
            shadow->setOffset(0, 1);
            shadow->setBlurRadius(6);
            tab->setGraphicsEffect(shadow);
        } else {
            tab->setGraphicsEffect(nullptr);
        }
    }
}

void KeypadModeTabs::paintEvent(QPaintEvent*) {
    if (m_look.stripFill.alpha() == 0) {
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_look.stripRadius, m_look.stripRadius);
    p.fillPath(path, m_look.stripFill);
}

} // namespace tavrin
