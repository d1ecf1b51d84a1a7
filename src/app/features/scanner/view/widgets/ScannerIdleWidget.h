#pragma once

#include <QWidget>
#include <functional>

namespace tavrin {

// The welcome panel: the scan target, the invitation to scan and "Kamera ile Tara".
class ScannerIdleWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ScannerIdleWidget(std::function<void()> onCameraTap, QWidget* parent = nullptr);
    // Wide enough for the invitation on one line; a narrower place wraps it.
    QSize sizeHint() const override;

private:
    int m_oneLineWidth = 0;
};

} // namespace tavrin
