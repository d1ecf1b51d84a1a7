/*
 * Lays out three equally wide flat buttons from a local table and reports each tap as one of the
 * bar's signals. A table row ties an object name, a caption, an icon and a signal together, so the
 * loop treats the buttons alike. The bar opens no dialog itself.
 */
#include "app/features/scanner/view/ScannerBottomBar.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/widgets/MaterialIcon.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace tavrin {

namespace {
constexpr char16_t kPinIcon = 0xf045; // pin
} // namespace

ScannerBottomBar::ScannerBottomBar(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scannerBottomBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(8);
    const QString flat =
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none; border-radius: 12px;"
                       " padding: 12px 16px; font-size: 15px; font-weight: 700; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(ScannerStyle::css(AppTheme::palette().accent),
                 ScannerStyle::css(ScannerStyle::faded(AppTheme::palette().accent, 0.08)));
    const struct {
        const char* name;
        const char* text;
        char16_t icon;
        void (ScannerBottomBar::*signal)();
    } buttons[] = {
        {"bottomCameraButton", "Kamera", icons::photoCamera, &ScannerBottomBar::cameraTapped},
        {"bottomNumericButton", "PIN / Sayısal Klavye", kPinIcon, &ScannerBottomBar::numericEntryTapped},
        {"bottomLetterButton", "Harfli Q Klavye", icons::keyboard, &ScannerBottomBar::letterEntryTapped},
    };
    for (const auto& b : buttons) {
        // Copies the member pointer, because the table and the loop variable are gone once the
        // constructor returns, while the lambda runs at each later tap.
        auto signal = b.signal;
        // The Turkish captions hold letters outside Latin-1, hence fromUtf8.
        QPushButton* button =
            ScannerStyle::button(QString::fromUtf8(b.name), QString::fromUtf8(b.text), b.icon,
                                 AppTheme::palette().accent, flat, [this, signal] { emit(this->*signal)(); });
        row->addWidget(button, 1);
    }
}

void ScannerBottomBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // Drawn after the white fill, which would otherwise cover this top line.
    p.fillRect(QRect(0, 0, width(), 1), AppTheme::palette().slate200);
}

} // namespace tavrin
