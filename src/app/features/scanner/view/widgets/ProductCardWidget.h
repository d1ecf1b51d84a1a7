#pragma once

#include "app/widgets/Card.h"
#include "core/models/ProductLookupResult.h"

#include <functional>

class QBoxLayout;
class QLabel;

namespace tavrin {

class CountdownBar;
class PictureFrame;
class ProductImageLoader;

// The card of a found product: countdown bar and text, "Yeni Okutma", picture, name, badges, price and the
// alternate units. Picture beside the details from 600 of inner width, above them below that. The countdown
// changes in place, so the card is kept while one product counts down.
class ProductCardWidget final : public Card {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 820;
    static constexpr int kWideFrom = 600; // inner width from which picture and details sit side by side
    static constexpr int kInnerMargin = 15;

    ProductCardWidget(ProductLookupResult product, int countdownRemaining, int totalTimeout,
                      std::function<void()> onReset, QWidget* parent = nullptr);
    ProductCardWidget(ProductLookupResult product, int countdownRemaining, int totalTimeout,
                      std::function<void()> onReset, ProductImageLoader& loader, QWidget* parent = nullptr);

    void setCountdown(int remaining, int total);
    const ProductLookupResult& product() const { return m_product; }
    bool isWideLayout() const { return m_wide; }
    // As wide as allowed: a layout that centres the card gives it up to 820.
    QSize sizeHint() const override;
    // The stacked layout's needs: a card given less than its wide layout asks for stacks instead of growing.
    QSize minimumSizeHint() const override;

    // "(3 sn)"; empty without a countdown.
    static QString countdownText(int remaining, int total);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildHeaderRow(std::function<void()> onReset);
    QWidget* buildDetails();
    QWidget* buildPriceBox();
    QWidget* buildAltUnits();
    void applyLayoutFor(int innerWidth);
    // The width the price box needs with the tag beside the price.
    int priceRowWidth() const;

    ProductLookupResult m_product;
    CountdownBar* m_bar = nullptr;
    QLabel* m_countdownText = nullptr;
    PictureFrame* m_picture = nullptr;
    QBoxLayout* m_body = nullptr;
    QWidget* m_headerRow = nullptr;
    QWidget* m_details = nullptr;
    QWidget* m_badges = nullptr;
    QWidget* m_altUnits = nullptr;
    QBoxLayout* m_priceRow = nullptr;
    QWidget* m_priceTag = nullptr;
    QWidget* m_price = nullptr;
    bool m_wide = true;
};

} // namespace tavrin
