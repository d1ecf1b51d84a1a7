#pragma once

#include <QColor>
#include <QWidget>

namespace tavrin {

// The thin bar at the top of the product card showing how much of the display time is left: accent blue while
// more than a quarter remains, red from a quarter down. Clips itself to the card's rounded top corners.
class CountdownBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 5;
    static constexpr double kWarningFraction = 0.25;

    CountdownBar(qreal cornerRadius, QWidget* parent = nullptr);

    void setCountdown(int remaining, int total);
    double fraction() const { return m_fraction; }
    QColor fillColor() const { return fillColorFor(m_fraction); }

    // remaining / total limited to 0..1; 0 when there is no countdown.
    static double fractionFor(int remaining, int total);
    static QColor fillColorFor(double fraction);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius;
    double m_fraction = 0.0;
};

} // namespace tavrin
