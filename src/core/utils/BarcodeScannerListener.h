#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;

namespace tavrin {

// Collects the keys of a keyboard-wedge barcode scanner wherever the focus is, also under a dialog: printable
// characters whose key presses follow each other within 1.5 seconds, ended by Enter or keypad Enter. Watches
// the application's key events from construction until release().
class BarcodeScannerListener final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGapLimitMs = 1500;

    explicit BarcodeScannerListener(std::function<void(QString)> onBarcode, QObject* parent = nullptr);
    ~BarcodeScannerListener() override;

    // True only when the event finished a barcode and the callback received it; the event is then consumed.
    bool handleKeyEvent(const QKeyEvent& event);
    // Stops watching; safe to repeat.
    void release();
    const QString& buffer() const { return m_buffer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QString)> m_onBarcode;
    QString m_buffer;
    std::optional<qint64> m_lastKeyDownMs;
    bool m_installed = false;
};

} // namespace tavrin
