#pragma once

#include <QWidget>
#include <functional>

namespace tavrin {

// The welcome panel: the scan target, the invitation to scan and "Kamera ile Tara".
class ScannerIdleWidget final : public QWidget {
    Q_OBJECT
public:
    explicit ScannerIdleWidget(std::function<void()> onCameraTap, QWidget* parent = nullptr);
};

} // namespace tavrin
