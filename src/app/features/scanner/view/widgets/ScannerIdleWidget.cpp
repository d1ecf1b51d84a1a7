/*
 * Stacks the target drawing, title, hint and camera button in one column, with a stretch above and
 * below to keep them vertically centred; the only state kept afterwards is the hint's one-line
 * width, which sizeHint() reads.
 */
#include "app/features/scanner/view/widgets/ScannerIdleWidget.h"

#include "app/features/scanner/view/widgets/ScanTargetFrame.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

ScannerIdleWidget::ScannerIdleWidget(std::function<void()> onCameraTap, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scannerIdle"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addStretch();
    // The frame's glow takes room of its own; the gaps below count from the frame itself.
    column->addWidget(new ScanTargetFrame, 0, Qt::AlignHCenter);
    // The drawing's widget reaches 14 pixels below its visible frame, so 28 - 14 = 14 pixels of
    // spacing leave 28 between frame and title.
    column->addSpacing(28 - ScanTargetFrame::kGlow);

    auto* title = ScannerStyle::label(QStringLiteral("Lütfen Barkodu Okutunuz"),
                                      {26, QFont::ExtraBold, AppTheme::palette().slate900});
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    column->addSpacing(8);
    auto* hint = ScannerStyle::label(QStringLiteral("Ürün barkodunu okuyucuya tutun veya manuel tuşlayın"),
                                     {15, QFont::Medium, AppTheme::palette().slate600});
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWordWrap(true);
    // A word-wrapped label may ask for a narrow, multi-line shape, so the one-line width is
    // measured from the label's own font, with 48 pixels of slack.
    m_oneLineWidth = QFontMetrics(hint->font()).horizontalAdvance(hint->text()) + 2 * 24;
    column->addWidget(hint);
    column->addSpacing(24);

    auto* camera = ScannerStyle::button(
        QStringLiteral("cameraButton"), QStringLiteral("Kamera ile Tara"), scannerIcons::camera,
        AppTheme::palette().accent,
        QStringLiteral(
            "QPushButton { background: white; color: %1; border: 1.5px solid %1; border-radius: 14px;"
            " padding: 12px 24px; font-size: 16px; font-weight: 700; }"
            "QPushButton:pressed { background: %2; }")
            .arg(ScannerStyle::css(AppTheme::palette().accent),
                 ScannerStyle::css(ScannerStyle::faded(AppTheme::palette().accent, 0.08))),
        std::move(onCameraTap));
    column->addWidget(camera, 0, Qt::AlignHCenter);
    column->addStretch();
}

QSize ScannerIdleWidget::sizeHint() const {
    const QSize base = QWidget::sizeHint();
    // The larger width wins, so a title or drawing wider than the hint still counts: a layout
    // width of 308 and a one-line width of 448 give 448.
    return {qMax(base.width(), m_oneLineWidth), base.height()};
}

} // namespace tavrin
