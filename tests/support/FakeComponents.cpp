/*
 * The fake window's commands append their name to `calls` and change plain fields, so a test can
 * check both the order of requests and the state they leave. The ready callback is held back until
 * becomeReady() runs it. The engine finds its three fakes by name in a hash filled at
 * construction.
 */
#include "FakeComponents.h"

namespace tavrin::test {

void FakeWindowManagement::becomeReady() {
    if (pendingReady) {
        // Moved out and cleared before the call, so it runs once and may itself register a new
        // callback that is not wiped afterwards.
        auto ready = std::move(pendingReady);
        pendingReady = nullptr;
        ready();
    }
}

void FakeWindowManagement::waitUntilReadyToShow(std::function<void()> ready) {
    calls << "waitUntilReadyToShow";
    pendingReady = std::move(ready);
}

void FakeWindowManagement::setFullScreen(bool on) {
    // The bool is formatted as a number: the entry reads "setFullScreen(1)" or "setFullScreen(0)".
    calls << QStringLiteral("setFullScreen(%1)").arg(on);
    fullScreen = on;
}

void FakeWindowManagement::unmaximize() {
    calls << "unmaximize";
    maximized = false;
}

void FakeWindowManagement::restore() {
    calls << "restore";
    minimized = false;
}

void FakeWindowManagement::setSize(const QSize& size) {
    calls << "setSize";
    windowSize = size;
}

void FakeWindowManagement::setPosition(const QPoint& topLeft) {
    calls << "setPosition";
    windowPosition = topLeft;
}

void FakeWindowManagement::setBackgroundColor(const QColor& color) {
    calls << "setBackgroundColor";
    background = color;
}

void FakeWindowManagement::setSkipTaskbar(bool skip) {
    calls << "setSkipTaskbar";
    skipTaskbar = skip;
}

void FakeWindowManagement::setTitle(const QString& text) {
    calls << "setTitle";
    title = text;
}

void FakeWindowManagement::show() {
    calls << "show";
    visible = true;
}

void FakeWindowManagement::setFrameless(bool on) {
    calls << QStringLiteral("setFrameless(%1)").arg(on);
    frameless = on;
}

void FakeWindowManagement::close() {
    // Does not consult closeRequestHandler: the window counts as closed at once.
    calls << "close";
    closed = true;
    visible = false;
}

void FakeWindowManagement::focus() {
    calls << "focus";
    focused = true;
}

FakeUiEngine::FakeUiEngine() {
    components.insert(engine::kAudioPlaybackName, &audio);
    components.insert(engine::kScreenInformationName, &screens);
    components.insert(engine::kWindowManagementName, &window);
}

FakeUiEngine::~FakeUiEngine() = default;

void FakeUiEngine::setRootView(QWidget* view) {
    events << "root";
    // Takes ownership; a second root view deletes the first.
    root.reset(view);
}

} // namespace tavrin::test
