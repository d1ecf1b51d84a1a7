#include "app/features/scanner/view/widgets/NotFoundCardWidget.h"

#include "app/features/scanner/view/widgets/CardShadow.h"
#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/widgets/text/StyledLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

using Notice = NotFoundCardWidget::Notice;

struct NoticeLook {
    char16_t icon;
    QColor color;
    const char* heading;
    const char* explanation;
};

NoticeLook lookOf(Notice notice) {
    switch (notice) {
    case Notice::catalogueLoading:
        return {scannerIcons::sync, AppTheme::palette().amber, "Ürün Bulunamadı",
                "Ürün kataloğu yükleniyor, lütfen biraz sonra tekrar deneyin."};
    case Notice::readFailed:
        return {scannerIcons::errorOutline, AppTheme::palette().red, "Ürün Bilgisi Okunamadı",
                "Ürün bilgisi okunurken bir hata oluştu. Lütfen tekrar deneyin; sorun sürerse mağaza "
                "görevlisine haber verin."};
    case Notice::notInCatalogue:
        break;
    }
    return {scannerIcons::sadFace, AppTheme::palette().red, "Ürün Bulunamadı",
            "Bu barkoda ait ürün sistemde kayıtlı değil veya henüz senkronize edilmemiş olabilir."};
}

QWidget* iconCircle(char16_t icon, const QColor& color) {
    auto* circle =
        new Card(SurfaceShape{ScannerStyle::faded(color, 0.15), 36, 1, ScannerStyle::faded(color, 0.30), 0});
    circle->setObjectName(QStringLiteral("notFoundIcon"));
    circle->setFixedSize(72, 72);
    auto* layout = new QVBoxLayout(circle);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ScannerStyle::iconLabel(icon, 44, color), 0, Qt::AlignCenter);
    return circle;
}

QWidget* barcodeChip(const QString& barcode) {
    auto* chip = new Card(SurfaceShape{AppTheme::palette().slate50, 10, 1, AppTheme::palette().slate200, 0});
    chip->setObjectName(QStringLiteral("notFoundBarcode"));
    auto* layout = new QVBoxLayout(chip);
    layout->setContentsMargins(16, 8, 16, 8);
    // A long scanned text ends in "…" inside the card.
    ElidedTextLabel* text = ScannerStyle::elidedLine(barcode, {16, QFont::Bold, AppTheme::palette().amber});
    text->setFont(ScannerStyle::monospace(16, QFont::Bold));
    text->setObjectName(QStringLiteral("notFoundBarcodeText"));
    layout->addWidget(text);
    return chip;
}

} // namespace

NotFoundCardWidget::NotFoundCardWidget(std::optional<QString> barcode, std::function<void()> onRetry,
                                       Notice notice, QWidget* parent)
    : Card(SurfaceShape{Qt::white, 28, 1.5, AppTheme::palette().slate200, 0}, parent)
    , m_notice(notice) {
    const NoticeLook look = lookOf(notice);
    setObjectName(QStringLiteral("notFoundCard"));
    setMaximumWidth(kMaxWidth);
    CardShadow::mark(this, 28); // painted by the screen around the card

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addWidget(iconCircle(look.icon, look.color), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    QLabel* heading = ScannerStyle::label(QString::fromUtf8(look.heading),
                                          {24, QFont::ExtraBold, AppTheme::palette().slate900});
    heading->setObjectName(QStringLiteral("notFoundHeading"));
    column->addWidget(heading, 0, Qt::AlignHCenter);
    column->addSpacing(8);
    if (barcode && !barcode->isEmpty()) {
        column->addWidget(barcodeChip(*barcode), 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    QLabel* explanation = spacedLabel(QString::fromUtf8(look.explanation),
                                      {14, QFont::Normal, AppTheme::palette().slate600}, 1.4);
    explanation->setObjectName(QStringLiteral("notFoundExplanation"));
    explanation->setAlignment(Qt::AlignHCenter);
    column->addWidget(explanation);
    column->addSpacing(24);

    auto* retry = ScannerStyle::raisedButton(QStringLiteral("retryButton"), QStringLiteral("Tekrar Dene"),
                                             scannerIcons::arrowBack, std::move(onRetry));
    column->addWidget(retry, 0, Qt::AlignHCenter);
}

QSize NotFoundCardWidget::sizeHint() const {
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

} // namespace tavrin
