#include "app/features/auth/view/LoginTextField.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keys/RaisedSurface.h"
#include "app/widgets/text/StyledLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kBoxHeight = 60;
constexpr int kIconSize = 24;

// The filled, outlined box under the label; the field paints it around the editor's row.
class FieldBox final : public QWidget {
public:
    explicit FieldBox(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    void setEditor(QLineEdit* editor) { m_editor = editor; }

protected:
    void paintEvent(QPaintEvent*) override {
        const InputDecorationTheme in = AppTheme::lightTheme().input;
        const bool enabled = m_editor == nullptr || m_editor->isEnabled();
        const bool focused = m_editor != nullptr && m_editor->hasFocus() && enabled;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        paintOutlinedSurface(p, QRectF(rect()), in.cornerRadius,
                             enabled ? in.fillColor : in.disabledFillColor,
                             focused ? in.focusedBorderColor : in.borderColor,
                             focused ? in.focusedBorderWidth : in.borderWidth);
    }

private:
    QLineEdit* m_editor = nullptr;
};

} // namespace

LoginTextField::LoginTextField(QString label, char16_t icon, QWidget* parent)
    : QFrame(parent) {
    const ThemeData theme = AppTheme::lightTheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QLabel* caption = styledLabel(label, TextStyle{14, QFont::DemiBold, theme.input.labelColor}, this);
    caption->setObjectName(QStringLiteral("loginFieldLabel"));
    column->addWidget(caption);

    auto* box = new FieldBox(this);
    m_box = box;
    m_box->setFixedHeight(kBoxHeight);
    column->addWidget(m_box);

    m_icon = new QLabel(MaterialIcon::text(icon), m_box);
    m_icon->setObjectName(QStringLiteral("loginFieldIcon"));
    m_icon->setFont(MaterialIcon::font(kIconSize));
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    setIconColor(theme.text.bodyLarge.color);

    m_editor = new QLineEdit(m_box);
    m_editor->setObjectName(QStringLiteral("loginFieldEditor"));
    m_editor->setFrame(false);
    // No input method: the platform then never raises its own on-screen keyboard for this field.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editor->setFont(TextStyle{18, QFont::Medium, theme.colors.onSurface}.font());
    // The box draws the outline; the theme's rule for line edits must not add a second one. A hidden password
    // shows the same bullets as the keypad fields.
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0;"
                                           " lineedit-password-character: %1; }")
                                .arg(CustomKeypadTextField::kObscuringCharacter.unicode()));
    // While the sign-in runs the field is off: its text greys like the hint.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, theme.input.hintColor);
    m_editor->setPalette(palette);
    m_editor->installEventFilter(this);
    box->setEditor(m_editor);

    m_row = new QHBoxLayout(m_box);
    m_row->setContentsMargins(theme.input.contentPadding.left() - 4, 0, 8, 0);
    m_row->setSpacing(12);
    m_row->addWidget(m_icon);
    m_row->addWidget(m_editor, 1);
    setFocusProxy(m_editor);
}

void LoginTextField::setTrailing(QWidget* trailing) {
    trailing->setParent(m_box);
    trailing->setFocusPolicy(Qt::NoFocus);
    m_row->addWidget(trailing, 0, Qt::AlignVCenter);
}

void LoginTextField::setIconColor(const QColor& color) {
    m_iconColor = color;
    QPalette palette = m_icon->palette();
    palette.setColor(QPalette::WindowText, color);
    m_icon->setPalette(palette);
}

bool LoginTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut ||
            event->type() == QEvent::EnabledChange) {
            m_box->update();
        } else if (event->type() == QEvent::MouseButtonPress && m_editor->isEnabled()) {
            emit touched();
        }
    }
    return QFrame::eventFilter(watched, event);
}

void LoginTextField::mousePressEvent(QMouseEvent* event) {
    // A touch on the box beside the text (the icon, the padding) counts as a touch on the field.
    if (m_box->geometry().contains(event->position().toPoint()) && m_editor->isEnabled()) {
        m_editor->setFocus(Qt::MouseFocusReason);
        emit touched();
        event->accept();
        return;
    }
    QFrame::mousePressEvent(event);
}

} // namespace tavrin
