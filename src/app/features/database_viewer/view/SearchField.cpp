/*
 * Draws a white rounded box around a frameless line edit, with an icon before it and a clear
 * button after it. The editor holds the only copy of the text: the clear button empties it, and
 * its change signal in turn shows or hides that button. Pages connect to the editor directly, so
 * the box needs no signals of its own.
 */
#include "app/features/database_viewer/view/SearchField.h"

#include "app/features/database_viewer/view/TableBrowserStyle.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace tavrin {

namespace {

constexpr qreal kRadius = 12;

} // namespace

SearchField::SearchField(const QString& hint, QWidget* parent)
    : QFrame(parent) {
    // Keeps the corners outside the rounded outline see-through, so that the page shows there.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(52);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 6, 0);
    row->setSpacing(8);

    auto* icon = new QLabel(MaterialIcon::text(icons::search), this);
    icon->setFont(MaterialIcon::font(24));
    icon->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(tableBrowser::iconGrey.name()));
    row->addWidget(icon);

    m_editor = new QLineEdit(this);
    m_editor->setObjectName(QStringLiteral("searchFieldEditor"));
    m_editor->setPlaceholderText(hint);
    m_editor->setFrame(false);
    m_editor->setFont(tableBrowser::searchText.font());
    // The on-screen letter keyboard types here; the platform's own must never pop up over the page.
    m_editor->setAttribute(Qt::WA_InputMethodEnabled, false);
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0;"
                                           " color: %1; }")
                                .arg(tableBrowser::nearBlack.name()));
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::PlaceholderText, tableBrowser::grey);
    m_editor->setPalette(palette);
    row->addWidget(m_editor, 1);

    m_clear =
        new IconButton(IconButton::Look{icons::close, tableBrowser::iconGrey, Qt::transparent, 40, 20}, this);
    m_clear->setObjectName(QStringLiteral("searchFieldClear"));
    // The editor starts empty and has sent no change signal yet, so the button has to be hidden by
    // hand once.
    m_clear->setVisible(false);
    row->addWidget(m_clear);
    connect(m_clear, &IconButton::clicked, m_editor, &QLineEdit::clear);
    // textChanged also fires for changes made by code, so the button follows the on-screen
    // keyboard as well as real keys. Clearing the text hides the button through this same path.
    connect(m_editor, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(tableBrowser::border, 1));
    p.setBrush(Qt::white);
    // The outline is drawn half a pixel to each side of the path. The one-pixel inset keeps it
    // inside the widget, where it would otherwise be clipped thinner at the edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), kRadius, kRadius);
}

} // namespace tavrin
