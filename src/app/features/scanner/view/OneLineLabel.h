#pragma once

#include <QColor>
#include <QWidget>

namespace tavrin {

// One line of text that asks for its full width but accepts less, and then ends in an ellipsis.
class OneLineLabel final : public QWidget {
    Q_OBJECT
    // Read by automation and tests that look for a text anywhere on screen.
    Q_PROPERTY(QString text READ text)
public:
    explicit OneLineLabel(const QFont& font, QColor color, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }
    // The text as drawn at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};

} // namespace tavrin
