#include "app/widgets/keypad/CustomKeypadTextField.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/keys/RaisedSurface.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

namespace tavrin {

namespace {

constexpr qreal kRadius = 12;

} // namespace

CustomKeypadTextField::CustomKeypadTextField(Options options, QWidget* parent)
    : QFrame(parent) {
    const TouchTheme& t = AppTheme::touch();
    setObjectName(QStringLiteral("keypadTextField"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(72);

    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("keypadTextFieldEditor"));
    m_editor->setPlaceholderText(options.hint);
    m_editor->setReadOnly(options.readOnly);
    m_editor->setAlignment(options.alignment | Qt::AlignVCenter);
    m_editor->setFrame(false);
    // No input method: the platform then never raises its own on-screen keyboard for this field,
    // while hardware key presses still reach it.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editor->setFont(t.fieldText.font());
    // The box draws its own border; the theme's rule for line edits must not add a second one. The text
    // colour comes from the palette: a colour in the style sheet would also tint the hint, away from its own.
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0;"
                                           " lineedit-password-character: %1; }")
                                .arg(kObscuringCharacter.unicode()));
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::PlaceholderText, t.fieldHint);
    palette.setColor(QPalette::Text, t.fieldText.color);
    m_editor->setPalette(palette);
    m_editor->installEventFilter(this);
    connect(m_editor, &QLineEdit::textChanged, this, [this] { update(); });
    setObscured(options.obscured);

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(16, 4, 8, 4);
    m_row->setSpacing(8);
    m_row->addWidget(m_editor, 1);
    setFocusProxy(m_editor);
}

void CustomKeypadTextField::setTrailing(QWidget* trailing) {
    if (m_trailing != nullptr) {
        m_trailing->deleteLater();
    }
    m_trailing = trailing;
    if (trailing != nullptr) {
        trailing->setFocusPolicy(Qt::NoFocus);
        m_row->addWidget(trailing, 0, Qt::AlignVCenter);
    }
}

void CustomKeypadTextField::setObscured(bool obscured) {
    m_editor->setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
}

bool CustomKeypadTextField::isObscured() const {
    return m_editor->echoMode() == QLineEdit::Password;
}

QString CustomKeypadTextField::displayText() const {
    return m_editor->displayText();
}

void CustomKeypadTextField::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        m_editor->setFocus(Qt::OtherFocusReason);
    }
}

bool CustomKeypadTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        update();
    }
    return QFrame::eventFilter(watched, event);
}

void CustomKeypadTextField::paintEvent(QPaintEvent*) {
    const TouchTheme& t = AppTheme::touch();
    const bool focused = m_editor->hasFocus();
    const qreal border = focused ? 2 : 1;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOutlinedSurface(p, QRectF(rect()), kRadius, t.fieldFill,
                         focused ? t.fieldFocusBorder : t.fieldBorder, border);
    if (hintHiddenByEditor()) {
        // The line edit leaves the hint out while a centred field has the focus; the box shows it instead.
        p.setFont(m_editor->font());
        p.setPen(t.fieldHint);
        p.drawText(m_editor->geometry(), int(m_editor->alignment()), m_editor->placeholderText());
    }
}

bool CustomKeypadTextField::hintHiddenByEditor() const {
    return m_editor->text().isEmpty() && m_editor->hasFocus() && (m_editor->alignment() & Qt::AlignHCenter);
}

} // namespace tavrin
