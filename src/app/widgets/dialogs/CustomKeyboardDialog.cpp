/*
 * Lays out the close button, title, optional subtitle, the caller's text box and the keypad in one
 * column, and fits the keypad's height to the window. panelSize() works out the wanted size from
 * the window; resizeEvent() then sets the keypad from the size the panel really got. Both go
 * through keypadHeightIn(), so they agree on the split.
 */
#include "app/widgets/dialogs/CustomKeyboardDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/RaisedSurface.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

namespace {

constexpr int kPadding = 24;

} // namespace

// content.textField must not be null, as it is reparented and laid out below without a check.
CustomKeyboardDialog::CustomKeyboardDialog(Content content, QWidget* parent)
    : OverlayDialog(parent)
    , m_textField(content.textField) {
    setObjectName(QStringLiteral("customKeyboardDialog"));
    const TouchTheme& t = AppTheme::touch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, 16, kPadding, kPadding);
    column->setSpacing(0);

    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    m_close = new IconButton(IconButton::Look{icons::close, Qt::white, t.closeRed, 40, 24}, this);
    m_close->setObjectName(QStringLiteral("keyboardDialogClose"));
    closeRow->addWidget(m_close);
    column->addLayout(closeRow);
    // The lambda holds its own copy of the callback, because content ends with the constructor.
    // Without a callback the button does nothing.
    connect(m_close, &IconButton::clicked, this, [onClose = content.onClose] {
        if (onClose) {
            onClose();
        }
    });

    QLabel* title = styledLabel(content.title, t.dialogTitle, this);
    title->setObjectName(QStringLiteral("keyboardDialogTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    if (content.subtitle.has_value()) {
        column->addSpacing(12);
        QLabel* subtitle = styledLabel(*content.subtitle, t.keypadSubtitle, this);
        subtitle->setObjectName(QStringLiteral("keyboardDialogSubtitle"));
        subtitle->setAlignment(Qt::AlignCenter);
        column->addWidget(subtitle);
    }
    column->addSpacing(16);
    m_textField->setParent(this);
    column->addWidget(m_textField);
    column->addSpacing(12);
    m_keypad = new CustomKeypadCard(content.keys, this);
    // A fixed height also sets the minimum height, which heightAroundKeypad() and resizeEvent()
    // read back as the current one.
    m_keypad->setFixedHeight(kKeypadHeight);
    column->addWidget(m_keypad);
}

QSize CustomKeyboardDialog::panelSize(QSize window) const {
    // Half the window: the text box and keys get room, and the screen behind stays in view. On a low window
    // the keys get lower, so the whole keypad stays in view.
    const int width = window.width() / 2;
    const int available = window.height() - insets().top() - insets().bottom();
    // With 300 px around the keypad and 600 available, the keypad gets 300 and the panel 600. With
    // 500 available the 200 left is raised to 260, so the panel asks for 560.
    return {width, heightAroundKeypad(width) + keypadHeightIn(available, width)};
}

int CustomKeyboardDialog::heightAroundKeypad(int width) const {
    // The total includes the keypad at its present height, so that same height is taken off and
    // the result does not depend on earlier resizing.
    return heightFor(this, width) - m_keypad->minimumHeight(); // the keypad's fixed height
}

int CustomKeyboardDialog::keypadHeightIn(int panelHeight, int width) const {
    return std::clamp(panelHeight - heightAroundKeypad(width), kMinKeypadHeight, kKeypadHeight);
}

void CustomKeyboardDialog::resizeEvent(QResizeEvent* event) {
    OverlayDialog::resizeEvent(event);
    const int keypad = keypadHeightIn(height(), width());
    // Setting a fixed height invalidates the layout, so an unchanged value is skipped to avoid a
    // needless new pass.
    if (keypad != m_keypad->minimumHeight()) {
        m_keypad->setFixedHeight(keypad);
    }
}

void CustomKeyboardDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Painting is clipped to the widget, so the surface is drawn smaller to leave room for its
    // shadow, with the most below: 4 px against 1 above.
    paintRaisedSurface(p, QRectF(rect()).adjusted(2, 1, -2, -4), kRadius, Qt::white,
                       ShadowSpec{3, 6, QColor(0, 0, 0, 70)});
}

} // namespace tavrin
