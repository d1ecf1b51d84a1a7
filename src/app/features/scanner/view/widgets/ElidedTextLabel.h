#pragma once

#include <QColor>
#include <QWidget>

namespace tavrin {

// Word-wrapped text cut after a number of lines, the last shown line ending in an ellipsis when text remains.
class ElidedTextLabel final : public QWidget {
    Q_OBJECT
    // Read by automation and tests that look for a text anywhere on screen.
    Q_PROPERTY(QString text READ text CONSTANT)
public:
    ElidedTextLabel(QString text, int maxLines, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    const QString& text() const { return m_text; }
    // The lines as drawn at the current width.
    QStringList shownLines() const;
    bool isElided() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout {
        QStringList lines;
        bool elided = false;
    };
    Layout layoutFor(int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
};

} // namespace tavrin
