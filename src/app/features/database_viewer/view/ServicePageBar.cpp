/*
 * Lays out a service page's top bar in one row: back button, optional icon, title, then the
 * actions. The bar decides nothing itself: it passes the back touch on as a signal and returns
 * each added button for the page to connect. The title takes the spare width, which pushes later
 * actions to the right end.
 */
#include "app/features/database_viewer/view/ServicePageBar.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace tavrin {

namespace {

// Shared by the back button and the added actions, so they keep the same size and colour.
IconButton::Look barButtonLook(char16_t icon) {
    return IconButton::Look{icon, AppTheme::touch().slate800, Qt::transparent, 48, 28};
}

} // namespace

ServicePageBar::ServicePageBar(QString title, char16_t icon, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("servicePageBar"));
    setFixedHeight(kHeight);
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(12, 0, 16, 0);
    m_row->setSpacing(8);

    auto* back = new IconButton(barButtonLook(icons::arrowBack), this);
    back->setObjectName(QStringLiteral("servicePageBack"));
    connect(back, &IconButton::clicked, this, &ServicePageBar::backRequested);
    m_row->addWidget(back);

    // Without an icon no label is created at all, so the row has no empty gap before the title.
    if (icon != 0) {
        auto* badge = new QLabel(MaterialIcon::text(icon), this);
        badge->setObjectName(QStringLiteral("servicePageIcon"));
        badge->setFont(MaterialIcon::font(28));
        QPalette palette = badge->palette();
        palette.setColor(QPalette::WindowText, AppTheme::touch().notice.testMode);
        badge->setPalette(palette);
        m_row->addWidget(badge);
    }

    QLabel* heading = styledLabel(title, AppTheme::lightTheme().text.titleLarge, this);
    heading->setObjectName(QStringLiteral("servicePageTitle"));
    m_row->addWidget(heading, 1);
}

// The bar owns the button; the caller connects its clicked signal. Calls add from left to right,
// so the last one added sits at the edge.
IconButton* ServicePageBar::addAction(char16_t icon, QString toolTip, QString objectName) {
    auto* button = new IconButton(barButtonLook(icon), this);
    button->setObjectName(objectName);
    button->setToolTip(toolTip);
    m_row->addWidget(button);
    return button;
}

void ServicePageBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The bottom border lies inside the fixed height: with 68 pixels it fills row 67.
    p.fillRect(QRect(0, height() - 1, width(), 1), AppTheme::lightTheme().neutralBorder);
}

} // namespace tavrin
