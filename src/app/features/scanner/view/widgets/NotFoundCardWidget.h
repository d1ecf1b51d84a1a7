#pragma once

#include "app/widgets/Card.h"

#include <QString>
#include <functional>
#include <optional>

namespace tavrin {

// The card shown when a barcode found nothing: a sad face, "Ürün Bulunamadı", the barcode (when there is
// one), a short explanation and "Tekrar Dene".
class NotFoundCardWidget final : public Card {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;

    NotFoundCardWidget(std::optional<QString> barcode, std::function<void()> onRetry,
                       QWidget* parent = nullptr);
    // As wide as allowed, up to 500.
    QSize sizeHint() const override;
};

} // namespace tavrin
