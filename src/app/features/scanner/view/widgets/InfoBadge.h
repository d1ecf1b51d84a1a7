#pragma once

#include "app/widgets/Card.h"

#include <QColor>
#include <QString>

namespace tavrin {

// A small tinted label with an icon in its colour (the barcode and unit badges of the product card).
class InfoBadge final : public Card {
    Q_OBJECT
public:
    InfoBadge(char16_t icon, const QString& text, const QColor& color, QWidget* parent = nullptr);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace tavrin
