#pragma once

#include "engine/NativeComponents.h"

#include <QPointer>
#include <QWidget>

namespace tavrin {

class WindowCloseGuard;

// The window-management component over the host's top-level window. Sizes are of the client area and the
// position is the frame's top-left corner, both in logical pixels. Once the window is gone every call does
// nothing and queries answer defaults.
class HostWindowManagement final : public engine::WindowManagement {
public:
    explicit HostWindowManagement(QWidget* window);

    void ensureInitialized() override;
    void waitUntilReadyToShow(std::function<void()> ready) override;
    bool isFullScreen() const override;
    void setFullScreen(bool fullScreen) override;
    bool isMaximized() const override;
    void unmaximize() override;
    bool isMinimized() const override;
    void restore() override;
    QSize size() const override;
    void setSize(const QSize& size) override;
    QPoint position() const override;
    void setPosition(const QPoint& topLeft) override;
    void setBackgroundColor(const QColor& color) override;
    void setSkipTaskbar(bool skip) override;
    void setTitle(const QString& title) override;
    void show() override;
    void focus() override;
    void setFrameless(bool frameless) override;
    void setCloseRequestHandler(std::function<void()> handler) override;
    void close() override;

    // Whether top-level windows can be see-through on the running platform.
    static bool platformAllowsTranslucency();

private:
    bool hasState(Qt::WindowState state) const;
    void setState(Qt::WindowState state, bool on);

    void setFlagKeepingVisibility(Qt::WindowType flag, bool on);

    QPointer<QWidget> m_window;
    QPointer<WindowCloseGuard> m_closeGuard;
};

} // namespace tavrin
