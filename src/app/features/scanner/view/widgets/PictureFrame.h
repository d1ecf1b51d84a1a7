#pragma once

#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QPainter;

namespace tavrin {

class LoadingSpinner;
class ProductImageLoader;

// The product picture in a white rounded square: a small spinner while it loads, the "Görsel Yok" fallback
// when there is no picture or it cannot be fetched. A picture already in the loader's cache shows at once.
class PictureFrame final : public QWidget {
    Q_OBJECT
public:
    enum class Content { fallback, loading, picture };
    static constexpr qreal kCornerRadius = 20;

    // The frame's shadow, painted by the card it sits in around the frame's geometry (a shadow of its own
    // would need room outside the frame).
    static void paintShadow(QPainter& painter, const QRect& frameGeometry);

    PictureFrame(ProductImageLoader& loader, QWidget* parent = nullptr);

    void setSide(int side);
    void showPicture(const std::optional<QString>& imageUrl);
    Content content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<void> fetch(QUrl url, int request);
    void setContent(Content content);

    ProductImageLoader& m_loader;
    LoadingSpinner* m_spinner;
    QWidget* m_fallback;
    QImage m_picture;
    Content m_content = Content::fallback;
    int m_request = 0; // a later showPicture wins over a fetch still under way
};

} // namespace tavrin
