#pragma once

#include <QList>
#include <QRectF>
#include <QWidget>
#include <functional>

namespace tavrin {

class TouchKey;

// The Turkish Q keyboard: a digit row, three rows of letters (or symbols), and a row with caps lock, the
// page key, the space bar and submit. It changes no text itself; every key calls one of the caller's actions.
// Caps lock and the symbol page start off each time the keyboard is shown.
class CustomLetterKeypadStandalone final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(QString)> onKeyPressed;
        std::function<void()> onBackspace;
        std::function<void()> onSubmit;
    };

    CustomLetterKeypadStandalone(Actions actions, QString spaceLabel, QString submitLabel, qreal keyHeight,
                                 QWidget* parent = nullptr);

    // Where every key goes for an inner width W (the card less its margin).
    struct Layout {
        qreal unit = 0;            // u, the width of a character key
        QList<QRectF> digits;      // the ten digit keys
        QList<QList<QRectF>> rows; // the three character rows
        QRectF backspace;
        QRectF capsLock;
        QRectF page;
        QRectF space;
        QRectF submit;
        qreal height = 0;
    };
    static Layout layoutFor(qreal innerWidth, qreal keyHeight);

    // The letter as shown and sent: Turkish upper case while caps lock is on.
    static QString getLetter(const QString& letter, bool capsLock);

    void toggleCapsLock();
    void toggleSpecialChars();
    bool capsLock() const { return m_capsLock; }
    bool specialChars() const { return m_specialChars; }

    // The character key currently showing `label`, or the digit key with that digit.
    TouchKey* key(const QString& label) const;

    static constexpr qreal kMargin = 8;
    static constexpr qreal kRowGap = 6;
    static constexpr qreal kDigitGap = 6;
    static constexpr qreal kKeyGap = 5;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void placeKeys();
    TouchKey* addKey(const QString& label, const QString& name);

    Actions m_actions;
    qreal m_keyHeight;
    bool m_capsLock = false;
    bool m_specialChars = false;
    QList<TouchKey*> m_digitKeys;
    QList<QList<TouchKey*>> m_rowKeys;
    TouchKey* m_backspace = nullptr;
    TouchKey* m_caps = nullptr;
    TouchKey* m_page = nullptr;
    TouchKey* m_space = nullptr;
    TouchKey* m_submit = nullptr;
};

} // namespace tavrin
