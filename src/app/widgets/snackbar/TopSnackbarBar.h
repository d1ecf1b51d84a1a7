#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace tavrin {

class IconButton;

// The bar of one notice banner: the caller's colour at 95 % opacity, an icon, the message (wrapping when
// long) and a close button, on a soft shadow.
class TopSnackbarBar final : public QWidget {
    Q_OBJECT
public:
    TopSnackbarBar(QColor color, QString message, char16_t icon, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    QString message() const;
    char16_t icon() const { return m_icon; }
    IconButton* closeButton() const { return m_close; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    static constexpr qreal kOpacity = 0.95;
    static constexpr qreal kRadius = 15;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    char16_t m_icon;
    QLabel* m_message = nullptr;
    IconButton* m_close = nullptr;
};

} // namespace tavrin
