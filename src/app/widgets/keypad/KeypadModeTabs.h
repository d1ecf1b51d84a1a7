#pragma once

#include "app/theme/ThemeData.h"
#include "app/widgets/keypad/KeypadMode.h"

#include <QWidget>

class QPushButton;

namespace tavrin {

// Two side-by-side tabs that pick the keypad mode (digits or letters). The look differs between the docked
// keypad and the manual entry dialog, so it is passed in.
class KeypadModeTabs final : public QWidget {
    Q_OBJECT
public:
    struct Look {
        QString numericLabel;
        QString letterLabel;
        TextStyle text;   // font and the current tab's text colour
        QColor otherText; // the other tab's text colour
        QColor stripFill = Qt::transparent;
        qreal stripRadius = 0;
        int stripPadding = 0;
        int gap = 8;
        QColor currentFill;
        QColor currentBorder = Qt::transparent;
        bool currentShadow = false;
        qreal tabRadius = 10;
        int tabHeight = 40;
    };

    explicit KeypadModeTabs(Look look, KeypadMode mode, QWidget* parent = nullptr);

    void setMode(KeypadMode mode);
    KeypadMode mode() const { return m_mode; }

signals:
    // The user touched the tab of another mode.
    void modeSelected(KeypadMode mode);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void restyle();

    Look m_look;
    KeypadMode m_mode;
    QPushButton* m_numeric = nullptr;
    QPushButton* m_letters = nullptr;
};

} // namespace tavrin
