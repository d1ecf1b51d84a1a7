#pragma once

#include "app/widgets/MaterialIcon.h"

#include <QColor>
#include <QString>
#include <chrono>

class QWidget;

namespace tavrin {

class TopSnackbarBar;

// The one short notice of the kiosk: a coloured bar at the top of the window, above every dialog, that goes
// away by itself after two seconds or when its close button is touched. Every call shows its own bar; a later
// one covers an earlier one, which still goes at its own time.
class CustomTopSnackbar {
public:
    // `context` is any widget of the window; returns at once. The bar is returned for tests.
    static TopSnackbarBar* show(QWidget* context, QColor color, QString message,
                                char16_t icon = icons::infoOutline);

    static constexpr std::chrono::milliseconds kLifetime{2000};
};

} // namespace tavrin
