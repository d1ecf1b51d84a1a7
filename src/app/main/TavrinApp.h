#pragma once

#include "app/theme/ThemeData.h"

#include <QWidget>
#include <functional>
#include <memory>

class QStackedLayout;

namespace tavrin {

class AppStateHolders;

// The root of the UI program's widget tree: owns the two application-wide state holders, applies the theme
// and hosts the home screen, the screen gate.
class TavrinApp : public QWidget {
    Q_OBJECT
public:
    // Builds the kiosk screen on the application's state holders (it uses the kiosk's, the settings dialog
    // it opens also the sign-in holder).
    using KioskFactory = std::function<QWidget*(AppStateHolders&)>;

    // On the process-wide services, with the kiosk screen.
    explicit TavrinApp(QWidget* parent = nullptr);
    TavrinApp(std::unique_ptr<AppStateHolders> holders, KioskFactory kiosk, QWidget* parent = nullptr);
    ~TavrinApp() override;

    static constexpr const char* kTitle = "Daror Oro";

    const ThemeData& theme() const { return m_theme; }
    AppStateHolders& holders() const { return *m_holders; }
    // Replaces the home screen; the app takes ownership.
    void setHome(QWidget* home);
    QWidget* home() const { return m_home; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemeData m_theme;
    std::unique_ptr<AppStateHolders> m_holders;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_home = nullptr;
};

} // namespace tavrin
