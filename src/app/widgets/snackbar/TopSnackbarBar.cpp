/*
 * Builds and paints a notice bar whose height follows its wrapped message. A row layout holds the
 * icon, the message and the close button, and OverlayHost asks heightForWidth() for the height
 * when it places the bar. The bar does not remove itself: a touch on the close button only emits
 * closeRequested(), and CustomTopSnackbar connects that to the removal.
 */
#include "app/widgets/snackbar/TopSnackbarBar.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/text/StyledLabel.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace tavrin {

namespace {

constexpr int kIconSize = 28;

} // namespace

TopSnackbarBar::TopSnackbarBar(QColor color, QString message, char16_t icon, QWidget* parent)
    : QWidget(parent)
    , m_color(color)
    , m_icon(icon) {
    setObjectName(QStringLiteral("topSnackbar"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AcceptTouchEvents);
    const TouchTheme& t = AppTheme::touch();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 16, 20, 16);
    row->setSpacing(12);
    QLabel* iconLabel = styledLabel(MaterialIcon::text(icon), t.bannerText, this);
    // This replaces the text font that styledLabel() set, so it has to come after that call; the
    // banner text colour stays.
    iconLabel->setFont(MaterialIcon::font(kIconSize));
    iconLabel->setObjectName(QStringLiteral("topSnackbarIcon"));
    row->addWidget(iconLabel, 0, Qt::AlignVCenter);
    m_message = styledLabel(message, t.bannerText, this);
    m_message->setObjectName(QStringLiteral("topSnackbarMessage"));
    // The policy first: word wrap marks it height-for-width, which a later policy would undo.
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_message->setWordWrap(true);
    // The stretch of 1 gives the message all the width that the icon and the button leave.
    row->addWidget(m_message, 1);
    m_close = new IconButton(IconButton::Look{icons::close, Qt::white, Qt::transparent, 40, 24}, this);
    m_close->setObjectName(QStringLiteral("topSnackbarClose"));
    row->addWidget(m_close, 0, Qt::AlignVCenter);
    connect(m_close, &IconButton::clicked, this, &TopSnackbarBar::closeRequested);

    // The shadow is drawn outside the bar's own rectangle, so it takes no touches.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    // Offset and blur add up, so the shadow reaches about 4 + 10 = 14 pixels below the bar.
    shadow->setColor(QColor(0, 0, 0, 38));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(10);
    setGraphicsEffect(shadow);
}

QString TopSnackbarBar::message() const {
    return m_message->text();
}

int TopSnackbarBar::heightForWidth(int width) const {
    // The total includes the row's margins, so the result is the height of the whole bar.
    return layout()->totalHeightForWidth(width);
}

void TopSnackbarBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor face = m_color;
    // The caller's own transparency is kept and scaled: an alpha of 1.0 becomes 0.95, and 0.5
    // becomes 0.475.
    face.setAlphaF(face.alphaF() * kOpacity);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(path, face);
}

} // namespace tavrin
