#pragma once

// Colours and text styles of the on-screen keypads, the letter keyboard, the kiosk dialogs and the notice
// banner.

#include "app/theme/ThemeData.h"

namespace tavrin {

struct NoticeColors {
    QColor error;    // red 700
    QColor errorAlt; // the theme's error red
    QColor warning;  // orange 700
    QColor warningDeep;
    QColor success;
    QColor testMode;
};

struct TouchTheme {
    // Keys shared by the numeric keypad and the letter keyboard.
    QColor keyFace;
    QColor keyLabel;
    QColor keyRed;
    QColor keyGreen;
    QColor keyBlue;
    QColor keypadCard;
    QColor keyboardCard;

    // The big text box above a keypad.
    TextStyle fieldText;
    QColor fieldHint;
    QColor fieldFill;
    QColor fieldBorder;
    QColor fieldFocusBorder;

    // Dialogs.
    QColor barrier;       // default backdrop behind a dialog
    QColor cameraBarrier; // the camera dialog's darker backdrop
    QColor closeRed;      // the keypad dialog's round close button
    QColor entryCloseRed; // the manual entry dialog's round close button
    QColor entryBackground;
    QColor slate900;
    QColor slate800;
    QColor slate600;
    QColor slate500;
    QColor slate400;
    QColor slate200;
    QColor slate50;
    QColor accent;
    TextStyle dialogTitle;       // keypad dialog heading
    TextStyle entryTitle;        // manual entry dialog heading
    TextStyle cameraTitle;       // camera dialog heading
    TextStyle cameraBody;        // camera dialog text
    TextStyle entryTab;          // manual entry dialog mode tabs
    TextStyle dockTab;           // docked keypad mode tabs
    TextStyle dockDisplay;       // docked keypad typed text (monospace)
    TextStyle dockPlaceholder;   // docked keypad placeholder
    TextStyle keypadSubtitle;    // the keypad dialog's optional line
    TextStyle keyboardCharacter; // letter and symbol keys
    TextStyle keyboardDigit;     // the digit row
    TextStyle keyboardSpecial;   // page key, space bar, submit

    // Notice banner.
    TextStyle bannerText;
    NoticeColors notice;

    static TouchTheme light();
};

} // namespace tavrin
