#pragma once

#include "app/theme/ThemeData.h"

#include <QWidget>

namespace tavrin {

// The frame's home until the sign-in and kiosk screens take over: the brand and a short welcome.
class StartupHome : public QWidget {
    Q_OBJECT
public:
    explicit StartupHome(const ThemeData& theme, QWidget* parent = nullptr);
};

} // namespace tavrin
