/*
 * Lays out a title row with a close button above a fixed message, without touching any camera.
 * open() creates the panel and hands it to the base class to put over the window; show() builds on
 * open() and suspends its coroutine until the dialog's closed signal arrives.
 */
#include "app/features/scanner/view/widgets/CameraScannerDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/RaisedSurface.h"
#include "app/widgets/overlay/DialogCompletion.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

CameraScannerDialog::CameraScannerDialog() {
    setObjectName(QStringLiteral("cameraScannerDialog"));
    const TouchTheme& t = AppTheme::touch();
    setBarrierColor(t.cameraBarrier);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    QLabel* title = styledLabel(QStringLiteral("Kamera ile Barkod Okut"), t.cameraTitle, this);
    title->setObjectName(QStringLiteral("cameraScannerTitle"));
    header->addWidget(title, 1);
    m_close = new IconButton(IconButton::Look{icons::close, t.slate600, Qt::transparent, 44, 26}, this);
    m_close->setObjectName(QStringLiteral("cameraScannerClose"));
    connect(m_close, &IconButton::clicked, this, &OverlayDialog::close);
    header->addWidget(m_close);
    header->setContentsMargins(24, 20, 16, 0);
    column->addLayout(header);

    const QString message =
        QStringLiteral("Kamera tarayıcı yalnızca Android ve iOS cihazlarda desteklenmektedir.") +
        QStringLiteral("\n\n") +
        QStringLiteral("Lütfen USB/Bluetooth barkod okuyucu veya ekrandaki tuş takımını kullanınız.");
    QLabel* body = spacedLabel(message, t.cameraBody, 1.5, this);
    body->setObjectName(QStringLiteral("cameraScannerMessage"));
    body->setAlignment(Qt::AlignCenter);
    auto* bodyBox = new QVBoxLayout;
    bodyBox->setContentsMargins(24, 24, 24, 24);
    bodyBox->addWidget(body);
    // The stretch gives the message all height below the title row, and the label centres its text
    // in it.
    column->addLayout(bodyBox, 1);

    connect(this, &OverlayDialog::barrierTapped, this, &OverlayDialog::close);
}

CameraScannerDialog* CameraScannerDialog::open(QWidget* context) {
    auto* dialog = new CameraScannerDialog;
    // The qualified name is needed: the static open() hides the base's method, so a plain
    // dialog->open(context) would call this function again without end.
    dialog->OverlayDialog::open(context);
    return dialog;
}

// The lambda completes its own copy of `closed` while the coroutine awaits the original, so copies
// of DialogCompletion must share one result. The value true is not used.
QCoro::Task<void> CameraScannerDialog::show(QWidget* context) {
    DialogCompletion<bool> closed;
    connect(open(context), &OverlayDialog::closed, [closed]() mutable { closed.complete(true); });
    co_await closed;
}

// The 32 is the 16 px inset on both sides, so the two must change together. A 400 x 500 window
// gives a 368 x 468 panel; a large one stops at 480 x 540.
QSize CameraScannerDialog::panelSize(QSize window) const {
    return {qMin(kMaxWidth, window.width() - 32), qMin(kMaxHeight, window.height() - 32)};
}

void CameraScannerDialog::paintEvent(QPaintEvent*) {
    const TouchTheme& t = AppTheme::touch();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintOutlinedSurface(p, QRectF(rect()), kRadius, Qt::white, t.slate200, 2);
}

} // namespace tavrin
