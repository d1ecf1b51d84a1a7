#pragma once

#include "host/EngineProject.h"

#include <QLibrary>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace tavrin {

class HostEngine;

// The kiosk's top-level window. It loads the UI program from the engine project, registers the native
// components, and embeds the UI program's root view as its only child. It stays hidden until the root view
// has drawn its first frame.
class HostWindow final : public QWidget {
    Q_OBJECT
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

    // Creates the native window (hidden) and starts the UI program. On failure prints the reason and
    // "Failed to create view controller." to stderr and returns false.
    bool createWindow(const QString& title, const QPoint& origin, const QSize& size);

    // When set, closing the window ends the event loop.
    void setQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }

    // The embedded root view; null before the UI program has set one.
    QWidget* content() const { return m_content; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    bool startUiProgram();
    bool fail(const QString& reason);
    void registerComponents();
    void setContent(QWidget* content);
    void showAfterFirstFrame();
    void releaseUiProgram();
    // The title bar's theme and the application icon, for each new native window.
    void decorateNativeWindow();

    EngineProject m_project;
    QLibrary m_library;
    std::unique_ptr<HostEngine> m_engine;
    QPointer<QWidget> m_content;
    bool m_quitOnClose = false;
};

} // namespace tavrin
