#pragma once

#include <QWidget>

class QPainter;

namespace tavrin {

// The welcome panel's drawing of a scan target: a glowing rounded frame with corner brackets and a barcode
// reader in the middle.
class ScanTargetFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 190;
    static constexpr int kGlow = 14; // room around the frame for its glow

    explicit ScanTargetFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void paintFrame(QPainter& painter);
};

} // namespace tavrin
