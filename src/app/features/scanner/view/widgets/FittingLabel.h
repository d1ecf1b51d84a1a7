#pragma once

#include <QLabel>

namespace tavrin {

// One line of plain text that keeps its size while it fits and otherwise draws smaller, down to `minScale` of
// it, instead of being cut: the price, which is always read whole.
class FittingLabel final : public QLabel {
    Q_OBJECT
public:
    FittingLabel(const QString& text, qreal minScale, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    // The pixel size the text is drawn at in the current width.
    int shownPixelSize() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont fontFor(int width) const;

    qreal m_minScale;
};

} // namespace tavrin
