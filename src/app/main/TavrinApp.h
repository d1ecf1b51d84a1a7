#pragma once

#include "app/theme/ThemeData.h"

#include <QWidget>

class QStackedLayout;

namespace tavrin {

// The root of the UI program's widget tree: applies the theme and hosts the home screen.
class TavrinApp : public QWidget {
    Q_OBJECT
public:
    explicit TavrinApp(QWidget* parent = nullptr);

    static constexpr const char* kTitle = "Daror Oro";

    const ThemeData& theme() const { return m_theme; }
    // Replaces the home screen; the app takes ownership.
    void setHome(QWidget* home);
    QWidget* home() const { return m_home; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeData m_theme;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_home = nullptr;
};

} // namespace tavrin
