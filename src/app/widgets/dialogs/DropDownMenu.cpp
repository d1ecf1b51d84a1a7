/*
 * Builds the list as an overlay panel whose size and place follow the field that opened it. The
 * constructor makes one button per entry inside a scroll area; a tap on one closes the menu and
 * passes its index to the callback, while a tap on the barrier just closes it. The field is held
 * by a guarded pointer, so the geometry methods check it first.
 */
#include "app/widgets/dialogs/DropDownMenu.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/dialogs/DialogScrollArea.h"
#include "app/widgets/keys/RaisedSurface.h"

#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr qreal kRadius = 12;
constexpr int kPadding = 6;

} // namespace

DropDownMenu::DropDownMenu(QWidget* field, const QStringList& entries, int current,
                           std::function<void(int)> onChosen)
    : m_field(field)
    , m_rows(int(entries.size())) {
    setObjectName(QStringLiteral("dropDownMenu"));
    setBarrierColor(Qt::transparent);
    setPanelShadow(PanelShadow{kRadius, ShadowSpec{3, 10, QColor(0, 0, 0, 45)}});
    const ThemeData theme = AppTheme::lightTheme();
    QScrollArea* scroll = fillWithScrollArea(this);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);
    for (int i = 0; i < entries.size(); ++i) {
        auto* row = new QPushButton(entries[i], content);
        row->setObjectName(QStringLiteral("dropDownItem"));
        row->setFocusPolicy(Qt::NoFocus);
        row->setFixedHeight(kRowHeight);
        row->setFont(TextStyle{16, i == current ? QFont::Bold : QFont::Medium, Qt::black}.font());
        row->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 8px;"
                           " padding: 0 14px; text-align: left; }"
                           "QPushButton:pressed { background: %3; }")
                .arg(AppTheme::cssColor(i == current ? AppTheme::palette().sky100 : QColor(Qt::white)),
                     AppTheme::cssColor(i == current ? theme.colors.primary : theme.colors.onSurface),
                     AppTheme::cssColor(theme.scaffoldBackground)));
        connect(row, &QPushButton::clicked, this, [this, i, onChosen] {
            // The menu closes before the choice is reported, so a handler that reacts to the
            // choice runs after close() has been called.
            close();
            onChosen(i);
        });
        column->addWidget(row);
    }
    column->addStretch();
    scroll->setWidget(content);
    connect(this, &OverlayDialog::barrierTapped, this, [this] { close(); });
}

QSize DropDownMenu::panelSize(QSize) const {
    const int width = m_field ? m_field->width() : 300;
    // Three entries give 3 * 48 + 12 = 156 px. Ten are capped at six rows, 300 px, and the rest
    // scroll; an empty list still gets the height of one row.
    return {width, qMax(1, qMin(m_rows, kMaxRows)) * kRowHeight + 2 * kPadding};
}

std::optional<QPoint> DropDownMenu::panelPosition(QSize window, QSize panel) const {
    if (!m_field) {
        return std::nullopt;
    }
    const QPoint below = m_field->mapTo(m_field->window(), QPoint(0, m_field->height() + 4));
    const int above = m_field->mapTo(m_field->window(), QPoint()).y() - 4 - panel.height();
    // For a field from y 400 to 452 in a 600 px window, a 300 px panel would end at 756, past 592,
    // so it goes above, at 400 - 4 - 300 = 96. If neither side has room, it starts from the place
    // below and is clamped.
    const bool roomBelow = below.y() + panel.height() <= window.height() - insets().bottom();
    const int y = roomBelow || above < insets().top() ? below.y() : above;
    // qBound needs its maximum to be no less than its minimum; the inner qMax ensures that when
    // the panel is larger than the window, which then starts at the inset.
    return QPoint(qBound(insets().left(), below.x(), qMax(insets().left(), window.width() - panel.width())),
                  qBound(insets().top(), y, qMax(insets().top(), window.height() - panel.height())));
}

void DropDownMenu::paintEvent(QPaintEvent*) {
    const ThemeData theme = AppTheme::lightTheme();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOutlinedSurface(p, QRectF(rect()), kRadius, Qt::white, theme.neutralBorder, 1);
}

} // namespace tavrin
