/*
 * Stacks a spinner, a fixed title and a barcode line in one column. The barcode label starts empty
 * and the constructor then goes through setBarcode, so the first barcode and later ones take the
 * same path. The label's text and visibility are the only record of the barcode, and barcode()
 * reads it back from them.
 */
#include "app/features/scanner/view/SearchingContent.h"

#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

SearchingContent::SearchingContent(std::optional<QString> barcode, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("searchingContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new LoadingSpinner(56, 3.5, AppTheme::palette().accent), 0, Qt::AlignHCenter);
    column->addSpacing(20);
    QLabel* title = ScannerStyle::label(QStringLiteral("Ürün Sorgulanıyor..."),
                                        {18, QFont::Bold, AppTheme::palette().slate900});
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    m_barcode = ScannerStyle::monospaceLabel({}, {14, QFont::Normal, AppTheme::palette().slate400});
    m_barcode->setObjectName(QStringLiteral("searchingBarcode"));
    m_barcode->setAlignment(Qt::AlignHCenter);
    m_barcode->setContentsMargins(0, 6, 0, 0); // the gap goes with the barcode
    column->addWidget(m_barcode);
    setBarcode(barcode);
}

// No value hides the label, while a present but empty string keeps an empty line showing.
void SearchingContent::setBarcode(const std::optional<QString>& barcode) {
    m_barcode->setText(barcode.value_or(QString()));
    m_barcode->setVisible(barcode.has_value());
}

// isVisibleTo(this) ignores whether this widget is itself on screen, so the answer is right before
// the first show too.
QString SearchingContent::barcode() const {
    return m_barcode->isVisibleTo(this) ? m_barcode->text() : QString();
}

} // namespace tavrin
