/*
 * Builds a search field in a rounded box with a keyboard button beside it. The line edit holds the
 * text, and its textChanged signal drives the clear button, which in turn empties the line edit
 * and so hides itself. The keyboard button only emits a signal; the owner shows or hides the
 * keyboard and reports the result back through setKeyboardShown.
 */
#include "app/features/database_viewer/view/TableSearchRow.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace tavrin {

namespace {

constexpr int kFieldHeight = 60;

IconButton::Look keyboardLook(bool shown) {
    const TouchTheme& t = AppTheme::touch();
    return IconButton::Look{shown ? icons::keyboardHide : icons::keyboard,
                            shown ? t.notice.testMode : t.slate500, Qt::white, kFieldHeight, 30};
}

} // namespace

TableSearchRow::TableSearchRow(QString hint, QWidget* parent)
    : QWidget(parent) {
    const ThemeData theme = AppTheme::lightTheme();
    const TouchTheme& t = AppTheme::touch();
    setObjectName(QStringLiteral("tableSearchRow"));

    auto* box = new QFrame(this);
    box->setObjectName(QStringLiteral("tableSearchBox"));
    box->setFixedHeight(kFieldHeight);
    // The selector must match the object name above. Without it the border and radius would also
    // reach the children, since the icon's label is a QFrame too.
    box->setStyleSheet(QStringLiteral("#tableSearchBox { background: white; border: 1px solid %1;"
                                      " border-radius: 16px; }")
                           .arg(theme.neutralBorder.name()));
    auto* field = new QHBoxLayout(box);
    field->setContentsMargins(16, 0, 8, 0);
    field->setSpacing(10);
    field->addWidget(MaterialIcon::label(icons::search, 26, t.slate400, box));

    m_editor = new QLineEdit(box);
    m_editor->setObjectName(QStringLiteral("tableSearchField"));
    m_editor->setPlaceholderText(hint);
    m_editor->setFrame(false);
    // Keeps the platform's input method away from this field, so focusing it does not bring up a
    // system keyboard.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editor->setFont(TextStyle{20, QFont::Normal, t.slate900}.font());
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0;"
                                           " color: %1; }")
                                .arg(t.slate900.name()));
    // The placeholder has its own palette role, apart from the text colour in the style sheet.
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::PlaceholderText, t.slate400);
    m_editor->setPalette(palette);
    field->addWidget(m_editor, 1);

    m_clear = new IconButton(IconButton::Look{icons::close, t.slate500, Qt::transparent, 40, 22}, box);
    m_clear->setObjectName(QStringLiteral("tableSearchClear"));
    // The field starts empty and no textChanged has come yet, so the button is hidden by hand.
    m_clear->setVisible(false);
    field->addWidget(m_clear);
    connect(m_clear, &IconButton::clicked, m_editor, &QLineEdit::clear);
    // textChanged also fires for text set by code, which textEdited would miss, so the clear
    // button follows every kind of change.
    connect(m_editor, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });

    m_keyboard = new IconButton(keyboardLook(false), this);
    m_keyboard->setObjectName(QStringLiteral("tableSearchKeyboardButton"));
    m_keyboard->setToolTip(QStringLiteral("Ekran Klavyesi"));
    connect(m_keyboard, &IconButton::clicked, this, &TableSearchRow::keyboardButtonTouched);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(box, 1);
    row->addWidget(m_keyboard);
}

void TableSearchRow::setKeyboardShown(bool shown) {
    // Changes the button's look alone; the keyboard itself is the owner's business.
    m_keyboard->setLook(keyboardLook(shown));
}

} // namespace tavrin
