#include "app/features/scanner/view/widgets/PictureFrame.h"

#include "app/features/scanner/view/widgets/CardShadow.h"
#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "core/services/ProductImageLoader.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

namespace {
constexpr qreal kBorder = 1.5;
} // namespace

PictureFrame::PictureFrame(ProductImageLoader& loader, QWidget* parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_spinner(new LoadingSpinner(24, 2, AppTheme::palette().accent, this))
    , m_fallback(new QWidget(this)) {
    setObjectName(QStringLiteral("productPicture"));
    m_spinner->setObjectName(QStringLiteral("pictureLoading"));
    m_fallback->setObjectName(QStringLiteral("pictureFallback"));
    auto* column = new QVBoxLayout(m_fallback);
    column->setSpacing(6);
    column->addStretch();
    column->addWidget(ScannerStyle::iconLabel(scannerIcons::box, 56,
                                              ScannerStyle::faded(AppTheme::palette().slate400, 0.6)),
                      0, Qt::AlignHCenter);
    column->addWidget(
        ScannerStyle::label(QStringLiteral("Görsel Yok"), {12, QFont::Normal, AppTheme::palette().slate400}),
        0, Qt::AlignHCenter);
    column->addStretch();

    setSide(200);
    setContent(Content::fallback);
}

void PictureFrame::paintShadow(QPainter& painter, const QRect& frameGeometry) {
    CardShadow::paintAround(painter, frameGeometry, kCornerRadius, 0.16, 4, 10);
}

void PictureFrame::setSide(int side) {
    setFixedSize(side, side);
}

void PictureFrame::resizeEvent(QResizeEvent*) {
    m_fallback->setGeometry(rect());
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
}

void PictureFrame::setContent(Content content) {
    m_content = content;
    m_spinner->setVisible(content == Content::loading);
    m_fallback->setVisible(content == Content::fallback);
    if (content != Content::picture) {
        m_picture = QImage();
    }
    update();
}

void PictureFrame::showPicture(const std::optional<QString>& imageUrl) {
    const int request = ++m_request;
    if (!imageUrl || imageUrl->isEmpty()) {
        setContent(Content::fallback);
        return;
    }
    const QUrl url(*imageUrl);
    if (auto picture = m_loader.cached(url)) {
        setContent(Content::picture);
        m_picture = *picture;
        return;
    }
    setContent(Content::loading);
    fetch(url, request); // finishes by itself; the frame may be gone by then
}

QCoro::Task<void> PictureFrame::fetch(QUrl url, int request) {
    const QPointer<PictureFrame> self(this);
    auto loading = m_loader.load(url);
    const std::optional<QImage> picture = co_await loading;
    if (!self || request != m_request) {
        co_return;
    }
    if (!picture) {
        setContent(Content::fallback);
        co_return;
    }
    setContent(Content::picture);
    m_picture = *picture;
}

void PictureFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal half = kBorder / 2;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kCornerRadius, kCornerRadius);
    painter.fillPath(shape, m_content == Content::fallback ? AppTheme::palette().slate50 : QColor(Qt::white));
    if (m_content == Content::picture && !m_picture.isNull()) {
        painter.save();
        painter.setClipPath(shape);
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        painter.drawImage(target, m_picture);
        painter.restore();
    }
    painter.setPen(QPen(AppTheme::palette().slate200, kBorder));
    painter.drawPath(shape);
}

} // namespace tavrin
