/*
 * Keeps window, screen and audio state in public fields that a test sets beforehand and reads
 * afterwards. Getters hand those fields back unchanged, while commands are logged in order in
 * string lists. FakeUiEngine owns one fake of each kind and gives them out by name, so the program
 * under test works on the same objects the test inspects.
 */
#pragma once

// Stand-ins for the host's native components, recording what the UI program asked of them.

#include "engine/UiEngine.h"

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace tavrin::test {

// The fields are both input and outcome: a test sets `maximized` to true, lets the program run and
// finds it false after unmaximize(). Nothing in the class sets `maximized` or `minimized` to true,
// so a test has to do that itself.
class FakeWindowManagement final : public engine::WindowManagement {
public:
    bool fullScreen = false;
    bool maximized = false;
    bool minimized = false;
    bool visible = false;
    bool focused = false;
    // Starts true, so setSkipTaskbar(false) leaves a visible change.
    bool skipTaskbar = true;
    QSize windowSize{1280, 720};
    QPoint windowPosition{10, 10};
    QColor background = Qt::white;
    QString title = QStringLiteral("tavrin");
    QStringList calls;
    bool frameless = false;
    bool closed = false;
    std::function<void()> pendingReady; // held until the test calls becomeReady()
    // Stored but not called by this class: a test invokes it to act out a close request.
    std::function<void()> closeRequestHandler;

    void becomeReady();

    void ensureInitialized() override { calls << "ensureInitialized"; }
    void waitUntilReadyToShow(std::function<void()> ready) override;
    bool isFullScreen() const override { return fullScreen; }
    void setFullScreen(bool on) override;
    bool isMaximized() const override { return maximized; }
    void unmaximize() override;
    bool isMinimized() const override { return minimized; }
    void restore() override;
    QSize size() const override { return windowSize; }
    void setSize(const QSize& size) override;
    QPoint position() const override { return windowPosition; }
    void setPosition(const QPoint& topLeft) override;
    void setBackgroundColor(const QColor& color) override;
    void setSkipTaskbar(bool skip) override;
    void setTitle(const QString& text) override;
    void show() override;
    void focus() override;
    void setFrameless(bool on) override;
    void setCloseRequestHandler(std::function<void()> handler) override {
        closeRequestHandler = std::move(handler);
    }
    void close() override;
};

// Reports no displays and a cursor at (0, 0) until the test fills the fields.
class FakeScreenInformation final : public engine::ScreenInformation {
public:
    QList<engine::DisplayInfo> screens;
    QPoint cursor;
    QList<engine::DisplayInfo> displays() const override { return screens; }
    QPoint cursorPosition() const override { return cursor; }
};

// Logs the names in order, repeats included, and makes no sound.
class FakeAudioPlayback final : public engine::AudioPlayback {
public:
    QStringList played;
    void play(const QString& name) override { played << name; }
};

// A UI engine with the three fake components registered under their real names.
class FakeUiEngine final : public engine::UiEngine {
public:
    FakeUiEngine();
    ~FakeUiEngine() override;

    FakeWindowManagement window;
    FakeScreenInformation screens;
    FakeAudioPlayback audio;
    // Plain pointers to the three members above, not owned. A test can remove an entry to act out
    // a missing component.
    QHash<QString, engine::NativeComponent*> components;
    // Declared after the fakes and therefore destroyed before them, so the widgets can still reach
    // them while they are torn down.
    std::unique_ptr<QWidget> root;
    QStringList events; // "root" when the root view arrives, mirrored with window calls

    // An unregistered name gives null.
    engine::NativeComponent* component(const QString& name) const override { return components.value(name); }
    void setRootView(QWidget* view) override;
};

} // namespace tavrin::test
