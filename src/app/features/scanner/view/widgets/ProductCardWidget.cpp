#include "app/features/scanner/view/widgets/ProductCardWidget.h"

#include "app/features/scanner/view/widgets/CardShadow.h"
#include "app/features/scanner/view/widgets/CountdownBar.h"
#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/features/scanner/view/widgets/FittingLabel.h"
#include "app/features/scanner/view/widgets/FlowLayout.h"
#include "app/features/scanner/view/widgets/InfoBadge.h"
#include "app/features/scanner/view/widgets/PictureFrame.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "core/services/ProductImageLoader.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr qreal kCornerRadius = 28;
constexpr qreal kBorder = 1.5;
constexpr int kWideSide = 200;
constexpr int kNarrowSide = 180;

const SurfaceShape& cardShape() {
    static const SurfaceShape shape{Qt::white, kCornerRadius, kBorder, AppTheme::palette().slate200, 0};
    return shape;
}

} // namespace

ProductCardWidget::ProductCardWidget(ProductLookupResult product, int countdownRemaining, int totalTimeout,
                                     std::function<void()> onReset, QWidget* parent)
    : ProductCardWidget(std::move(product), countdownRemaining, totalTimeout, std::move(onReset),
                        ProductImageLoader::instance(), parent) {}

ProductCardWidget::ProductCardWidget(ProductLookupResult product, int countdownRemaining, int totalTimeout,
                                     std::function<void()> onReset, ProductImageLoader& loader,
                                     QWidget* parent)
    : Card(cardShape(), parent)
    , m_product(std::move(product)) {
    setObjectName(QStringLiteral("productCard"));
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    CardShadow::mark(this, kCornerRadius); // painted by the screen around the card

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0); // the card's own margins keep its border clear
    // The minimum is the stacked layout's (minimumSizeHint), not the one of the layout shown now.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    column->setSpacing(0);
    m_bar = new CountdownBar(kCornerRadius - kBorder, this);
    m_bar->setObjectName(QStringLiteral("countdownBar"));
    column->addWidget(m_bar);

    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(kInnerMargin, kInnerMargin, kInnerMargin, kInnerMargin + 5);
    inner->setSpacing(0);
    column->addLayout(inner);
    m_headerRow = buildHeaderRow(std::move(onReset));
    inner->addWidget(m_headerRow);
    inner->addSpacing(8);

    m_picture = new PictureFrame(loader);
    m_body = new QBoxLayout(QBoxLayout::LeftToRight);
    m_body->setSpacing(28);
    m_body->addWidget(m_picture, 0, Qt::AlignTop | Qt::AlignLeft);
    m_details = buildDetails();
    m_body->addWidget(m_details, 1, Qt::AlignTop);
    inner->addLayout(m_body);

    if (!m_product.altBirimler().empty()) {
        inner->addSpacing(20);
        auto* divider = new QFrame;
        divider->setObjectName(QStringLiteral("altUnitsDivider"));
        divider->setFixedHeight(1);
        divider->setStyleSheet(
            QStringLiteral("background: %1;").arg(ScannerStyle::css(AppTheme::palette().slate200)));
        inner->addWidget(divider);
        inner->addSpacing(12);
        m_altUnits = buildAltUnits();
        inner->addWidget(m_altUnits);
    }

    setCountdown(countdownRemaining, totalTimeout);
    m_picture->showPicture(m_product.imageUrl());
}

QWidget* ProductCardWidget::buildHeaderRow(std::function<void()> onReset) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_countdownText = ScannerStyle::label({}, {22, QFont::Normal, AppTheme::palette().slate400});
    m_countdownText->setObjectName(QStringLiteral("countdownText"));
    layout->addWidget(m_countdownText);
    layout->addStretch();

    auto* button = ScannerStyle::button(
        QStringLiteral("newScanButton"), QStringLiteral("Yeni Okutma"), scannerIcons::refresh,
        AppTheme::palette().accent,
        QStringLiteral("QPushButton { background: transparent; border: none; color: %1; font-size: 15px;"
                       " font-weight: 700; padding: 8px 12px; border-radius: 12px; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(ScannerStyle::css(AppTheme::palette().accent),
                 ScannerStyle::css(ScannerStyle::faded(AppTheme::palette().accent, 0.12))),
        std::move(onReset));
    layout->addWidget(button);
    return row;
}

QWidget* ProductCardWidget::buildDetails() {
    auto* details = new QWidget;
    auto* column = new QVBoxLayout(details);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* name = new ElidedTextLabel(m_product.name(), 2);
    name->setObjectName(QStringLiteral("productName"));
    name->setFont(TextStyle{24, QFont::Bold, AppTheme::palette().slate900}.font());
    name->setColor(AppTheme::palette().slate900);
    column->addWidget(name);
    column->addSpacing(12);

    auto* badges = new QWidget;
    m_badges = badges;
    auto* flow = new FlowLayout(8, 8, badges);
    auto* barcode = new InfoBadge(scannerIcons::qrCode, m_product.barkod(), AppTheme::palette().indigo600);
    barcode->setObjectName(QStringLiteral("barcodeBadge"));
    flow->addWidget(barcode);
    if (!m_product.unit().isEmpty()) {
        auto* unit = new InfoBadge(scannerIcons::scale, QStringLiteral("Birim: ") + m_product.unit(),
                                   AppTheme::palette().amber);
        unit->setObjectName(QStringLiteral("unitBadge"));
        flow->addWidget(unit);
    }
    column->addWidget(badges);
    column->addSpacing(20);
    column->addWidget(buildPriceBox(), 0, Qt::AlignLeft);
    return details;
}

QWidget* ProductCardWidget::buildPriceBox() {
    auto* box = new Card(SurfaceShape{ScannerStyle::faded(AppTheme::palette().green, 0.10), 18, 1.5,
                                      ScannerStyle::faded(AppTheme::palette().green, 0.35), 0});
    box->setObjectName(QStringLiteral("priceBox"));
    // The tag goes above the price when the two do not fit side by side.
    auto* row = new QBoxLayout(QBoxLayout::LeftToRight, box);
    m_priceRow = row;
    row->setContentsMargins(18, 12, 22, 12);
    row->setSpacing(14);
    auto* tag = new QLabel(QStringLiteral("FİYAT"));
    tag->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 8px;"
                                      " padding: 4px 10px; font-size: 12px; font-weight: 800; }")
                           .arg(ScannerStyle::css(AppTheme::palette().green)));
    row->addWidget(tag, 0, Qt::AlignVCenter | Qt::AlignLeft);
    m_priceTag = tag;
    // An unknown price reads as a notice in slate, so it is never taken for an amount.
    const TextStyle style = m_product.price() ? TextStyle{36, QFont::Black, AppTheme::palette().green}
                                              : TextStyle{24, QFont::ExtraBold, AppTheme::palette().slate600};
    // A price too long for a narrow card is drawn smaller, never cut.
    auto* price = new FittingLabel(m_product.formattedPrice(), 0.6);
    price->setFont(style.font());
    ScannerStyle::setTextColor(price, style.color);
    price->setObjectName(QStringLiteral("productPrice"));
    row->addWidget(price, 0, Qt::AlignVCenter | Qt::AlignLeft);
    m_price = price;
    return box;
}

QWidget* ProductCardWidget::buildAltUnits() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("altUnitsSection"));
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(ScannerStyle::label(QStringLiteral("DİĞER BİRİMLER / PAKET FİYATLARI"),
                                          {12, QFont::Bold, AppTheme::palette().slate400}));
    auto* chips = new QWidget;
    auto* flow = new FlowLayout(12, 8, chips);
    // Plain labels on a rounded plate: a row of them lays out much faster than rich text.
    const SurfaceShape plate{AppTheme::palette().slate50, 12, 1, AppTheme::palette().slate200, 0};
    for (const AltBirimDisplayInfo& unit : m_product.altBirimler()) {
        auto* chip = new Card(plate);
        chip->setObjectName(QStringLiteral("altUnitChip"));
        chip->setAccessibleName(unit.altBirim() + QStringLiteral(": ") + unit.formattedPrice());
        auto* row = new QHBoxLayout(chip);
        row->setContentsMargins(14, 8, 14, 8);
        row->setSpacing(0);
        // A long unit name ends in "…"; the price is always shown whole.
        auto* name = ScannerStyle::elidedLine(unit.altBirim() + QStringLiteral(": "),
                                              {13, QFont::Normal, AppTheme::palette().slate600});
        name->setObjectName(QStringLiteral("altUnitName"));
        row->addWidget(name, 1, Qt::AlignVCenter);
        const QColor priceColor = unit.price() ? AppTheme::palette().accent : AppTheme::palette().slate600;
        row->addWidget(ScannerStyle::label(unit.formattedPrice(), {14, QFont::Bold, priceColor}), 0,
                       Qt::AlignVCenter);
        chip->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
        flow->addWidget(chip);
    }
    column->addWidget(chips);
    return section;
}

QString ProductCardWidget::countdownText(int remaining, int total) {
    return total > 0 ? QStringLiteral("(%1 sn)").arg(remaining) : QString();
}

void ProductCardWidget::setCountdown(int remaining, int total) {
    m_bar->setVisible(total > 0);
    m_bar->setCountdown(remaining, total);
    m_countdownText->setText(countdownText(remaining, total));
}

QSize ProductCardWidget::sizeHint() const {
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

QSize ProductCardWidget::minimumSizeHint() const {
    const QMargins priceMargins = m_priceRow->contentsMargins();
    const int stackedPrice =
        std::max(m_priceTag->minimumSizeHint().width(), m_price->minimumSizeHint().width()) +
        priceMargins.left() + priceMargins.right();
    int needed = std::max({kNarrowSide, stackedPrice, m_headerRow->minimumSizeHint().width(),
                           m_badges->minimumSizeHint().width()});
    if (m_altUnits != nullptr) {
        needed = std::max(needed, m_altUnits->minimumSizeHint().width());
    }
    const int width = needed + 2 * kInnerMargin + 2 * qCeil(kBorder);
    return {width, heightForWidth(width)};
}

int ProductCardWidget::priceRowWidth() const {
    const QMargins m = m_priceRow->contentsMargins();
    return m.left() + m_priceTag->sizeHint().width() + m_priceRow->spacing() + m_price->sizeHint().width() +
           m.right();
}

void ProductCardWidget::paintEvent(QPaintEvent* event) {
    Card::paintEvent(event);
    QPainter painter(this);
    PictureFrame::paintShadow(painter, m_picture->geometry());
}

void ProductCardWidget::resizeEvent(QResizeEvent* event) {
    Card::resizeEvent(event);
    applyLayoutFor(width() - 2 * qCeil(kBorder) - 2 * kInnerMargin);
}

void ProductCardWidget::applyLayoutFor(int innerWidth) {
    const bool wide = innerWidth >= kWideFrom;
    const int detailsWidth = wide ? innerWidth - kWideSide - 28 : innerWidth;
    const auto priceDirection =
        priceRowWidth() <= detailsWidth ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    const bool priceChanged = m_priceRow->direction() != priceDirection;
    const bool bodyChanged = wide != m_wide || m_picture->width() != (wide ? kWideSide : kNarrowSide);
    if (priceChanged) {
        m_priceRow->setDirection(priceDirection);
        m_priceRow->setSpacing(priceDirection == QBoxLayout::LeftToRight ? 14 : 8);
    }
    if (bodyChanged) {
        m_wide = wide;
        m_body->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
        m_body->setSpacing(wide ? 28 : 20);
        m_picture->setSide(wide ? kWideSide : kNarrowSide);
        m_body->setAlignment(m_picture, wide ? (Qt::AlignTop | Qt::AlignLeft) : Qt::AlignHCenter);
    }
    if (priceChanged || bodyChanged) {
        updateGeometry(); // the height for this width changed with the layout
    }
}

} // namespace tavrin
