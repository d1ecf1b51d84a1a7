#include "app/features/scanner/view/widgets/InfoBadge.h"

#include "app/features/scanner/view/widgets/ElidedTextLabel.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"

#include <QHBoxLayout>
#include <QLabel>

namespace tavrin {

InfoBadge::InfoBadge(char16_t icon, const QString& text, const QColor& color, QWidget* parent)
    : Card(SurfaceShape{ScannerStyle::faded(color, 0.2), 8, 1, ScannerStyle::faded(color, 0.4), 0}, parent)
    , m_text(text) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(ScannerStyle::iconLabel(icon, 14, color));
    row->addWidget(ScannerStyle::elidedLine(text, {12, QFont::DemiBold, AppTheme::palette().slate900}), 1);
    // As wide as its text unless the row is narrower; then the text ends in "…".
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

} // namespace tavrin
