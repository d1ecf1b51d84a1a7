#include "app/features/database_viewer/view/TableSearchRow.h"

#include "app/features/database_viewer/view/SearchField.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"

#include <QHBoxLayout>

namespace tavrin {

namespace {

constexpr int kButtonSize = 52; // the search field's height

IconButton::Look keyboardLook(bool shown) {
    const TouchTheme& t = AppTheme::touch();
    return IconButton::Look{shown ? icons::keyboardHide : icons::keyboard,
                            shown ? t.notice.testMode : t.slate500, Qt::white, kButtonSize, 30};
}

} // namespace

TableSearchRow::TableSearchRow(QString hint, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tableSearchRow"));
    m_field = new SearchField(hint, this);
    m_field->setObjectName(QStringLiteral("databaseViewerSearch"));

    m_keyboard = new IconButton(keyboardLook(false), this);
    m_keyboard->setObjectName(QStringLiteral("tableSearchKeyboardButton"));
    m_keyboard->setToolTip(QStringLiteral("Ekran Klavyesi"));
    connect(m_keyboard, &IconButton::clicked, this, &TableSearchRow::keyboardButtonTouched);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_field, 1);
    row->addWidget(m_keyboard);
}

QLineEdit* TableSearchRow::editor() const {
    return m_field->editor();
}

void TableSearchRow::setKeyboardShown(bool shown) {
    m_keyboard->setLook(keyboardLook(shown));
}

} // namespace tavrin
