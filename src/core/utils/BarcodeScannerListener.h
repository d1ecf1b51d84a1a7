#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;

namespace tavrin {

// Collects the keys of a keyboard-wedge barcode scanner wherever the focus is, also under a dialog: printable
// characters whose key presses follow each other within 1.5 seconds, ended by Enter or keypad Enter. Watches
// the application's key events from construction until release(). What is on screen may narrow that down
// (see Collection): keys meant for an operator's field are never collected.
class BarcodeScannerListener final : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kGapLimitMs = 1500;
    // A scanner types a whole code, Enter included, with at most this much between two keys; a person typing
    // on a keyboard does not keep that pace for a whole code.
    static constexpr qint64 kScannerKeyGapMs = 80;

    // How keys are collected at the moment, asked at every key press.
    enum class Collection {
        // Every burst ended by Enter is a barcode (the screen itself, a dialog without a field).
        any,
        // A field takes the typing: only a burst at the scanner's pace, Enter included, is a barcode; any
        // other Enter goes on to the field.
        scannerPaceOnly,
        // Keys belong to someone else (an operator's dialog): nothing is collected and nothing kept.
        none,
    };
    using CollectionSource = std::function<Collection()>;

    explicit BarcodeScannerListener(std::function<void(QString)> onBarcode, QObject* parent = nullptr);
    ~BarcodeScannerListener() override;

    // Without a source every key is collected as `Collection::any`.
    void setCollectionSource(CollectionSource source) { m_collection = std::move(source); }

    // True only when the event finished a barcode and the callback received it; the event is then consumed.
    bool handleKeyEvent(const QKeyEvent& event);
    // Stops watching; safe to repeat.
    void release();
    const QString& buffer() const { return m_buffer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reset();

    std::function<void(QString)> m_onBarcode;
    CollectionSource m_collection;
    QString m_buffer;
    std::optional<qint64> m_lastKeyDownMs;
    // Whether every key of the current burst came at the scanner's pace.
    bool m_atScannerPace = true;
    bool m_installed = false;
};

} // namespace tavrin
