#pragma once

#include "app/widgets/Card.h"

#include <QString>
#include <functional>
#include <optional>

namespace tavrin {

// The card shown when a barcode found nothing: a sad face, "Ürün Bulunamadı", the barcode (when there is
// one), a short explanation and "Tekrar Dene". The same card tells a search made while the catalogue is
// still being loaded, and a lookup that failed to read the product.
class NotFoundCardWidget final : public Card {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 500;

    enum class Notice {
        notInCatalogue,   // nothing matched
        catalogueLoading, // nothing matched while the catalogue is empty or its download unfinished
        readFailed,       // the lookup failed: whether the product exists is not known
    };

    NotFoundCardWidget(std::optional<QString> barcode, std::function<void()> onRetry,
                       Notice notice = Notice::notInCatalogue, QWidget* parent = nullptr);
    Notice notice() const { return m_notice; }
    // As wide as allowed, up to 500.
    QSize sizeHint() const override;

private:
    Notice m_notice;
};

} // namespace tavrin
