/*
 * Runs the UI program inside a top-level window. createWindow makes the native window, then
 * startUiProgram loads the library, resolves its entry function, builds the engine with its
 * components and calls the entry. A root view set by the program comes back through the engine's
 * sink into setContent, which embeds it and queues the first show. Failures are printed by fail,
 * after which createWindow releases whatever was built; the destructor takes the same release
 * path.
 */
#include "host/HostWindow.h"

#include "host/HostAudioPlayback.h"
#include "host/HostEngine.h"
#include "host/HostScreenInformation.h"
#include "host/HostWindowManagement.h"
#include "host/platform/TitleBarTheme.h"
#include "host/platform/WindowIcon.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <exception>

namespace tavrin {
namespace {

void printError(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

HostWindow::HostWindow(EngineProject project)
    : m_project(std::move(project)) {}

// Without this call the root view, a child widget, would be deleted by the QWidget base
// destructor, when m_engine and its components are already gone.
HostWindow::~HostWindow() {
    releaseUiProgram();
}

bool HostWindow::createWindow(const QString& title, const QPoint& origin, const QSize& size) {
    setWindowTitle(title);
    move(origin);
    resize(size);
    // The native window exists (hidden) from here on, so its title bar can follow the user's theme.
    winId();
    decorateNativeWindow();
    if (!startUiProgram()) {
        // The entry function may have set a root view before it failed. Releasing deletes it, so a
        // first show that is already queued finds no content and leaves the window hidden.
        releaseUiProgram();
        return false;
    }
    return true;
}

bool HostWindow::fail(const QString& reason) {
    printError(QStringLiteral("[HostWindow] ") + reason);
    printError(QStringLiteral("Failed to create view controller."));
    return false;
}

bool HostWindow::startUiProgram() {
    if (!QFileInfo::exists(m_project.libraryPath())) {
        return fail(QStringLiteral("The UI program is missing: %1").arg(m_project.libraryPath()));
    }
    m_library.setFileName(m_project.libraryPath());
    if (!m_library.load()) {
        return fail(QStringLiteral("Cannot load the UI program %1: %2")
                        .arg(m_project.libraryPath(), m_library.errorString()));
    }
    const auto entry = reinterpret_cast<engine::EntryFunction>(m_library.resolve(engine::kEntryFunctionName));
    if (entry == nullptr) {
        return fail(QStringLiteral("The UI program %1 has no entry function %2")
                        .arg(m_project.libraryPath(), QLatin1String(engine::kEntryFunctionName)));
    }
    // The window owns the engine, so the captured pointer stays valid as long as the engine does.
    // Components are registered before the entry call because the UI program may look them up from
    // there.
    m_engine = std::make_unique<HostEngine>([this](QWidget* root) { setContent(root); });
    registerComponents();

    int code = 0;
    // Exceptions stop here, so a throwing entry function ends like a non-zero code: a printed
    // reason and false from createWindow.
    try {
        code = entry(engine::EntryArguments{m_project.entryArguments()}, *m_engine);
    } catch (const std::exception& error) {
        return fail(
            QStringLiteral("The UI program's entry function threw: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        return fail(QStringLiteral("The UI program's entry function threw an unknown exception"));
    }
    if (code != 0) {
        return fail(QStringLiteral("The UI program's entry function failed with code %1").arg(code));
    }
    return true;
}

void HostWindow::registerComponents() {
    m_engine->registerComponent(QLatin1String(engine::kAudioPlaybackName),
                                std::make_unique<HostAudioPlayback>());
    m_engine->registerComponent(QLatin1String(engine::kScreenInformationName),
                                std::make_unique<HostScreenInformation>());
    m_engine->registerComponent(QLatin1String(engine::kWindowManagementName),
                                std::make_unique<HostWindowManagement>(this));
}

void HostWindow::setContent(QWidget* content) {
    // Setting the same view again has to stop here, since the delete below would destroy the very
    // widget being embedded.
    if (content == m_content) {
        return;
    }
    // The window owns its root view: a new one replaces and deletes the old, and null just removes
    // it.
    delete m_content;
    m_content = content;
    // Focus given to the window, as HostWindowManagement::focus does, then lands in the root view.
    setFocusProxy(content);
    if (content == nullptr) {
        return;
    }
    content->setParent(this);
    content->setGeometry(rect());
    // setParent leaves a widget hidden, so it needs an explicit show; it appears on screen
    // together with the window.
    content->show();
    content->setFocus();
    showAfterFirstFrame();
}

void HostWindow::showAfterFirstFrame() {
    // Let the UI program finish what it is doing, draw the root view once off screen (polish, layout and
    // paint), then show the window with that frame ready. A window the UI program has already shown stays as
    // it is.
    QTimer::singleShot(0, this, [this] {
        // The root view may have been removed or deleted since the timer was queued; the QPointer
        // is null then.
        if (!m_content) {
            return;
        }
        m_content->grab();
        if (!isVisible()) {
            show();
        }
    });
}

void HostWindow::releaseUiProgram() {
    // The root view goes before the engine and its components, which the UI program's widgets may still use.
    // The library stays loaded: code and static data of the UI program must outlive every object it created.
    delete m_content;
    m_engine.reset();
}

bool HostWindow::event(QEvent* event) {
    // The event also comes when the native window is destroyed. Calling winId at that point would
    // create a new one, hence the check that a native window exists.
    if (event->type() == QEvent::WinIdChange && testAttribute(Qt::WA_WState_Created)) {
        decorateNativeWindow();
    }
    return QWidget::event(event);
}

void HostWindow::decorateNativeWindow() {
    const auto nativeWindow = static_cast<std::uintptr_t>(winId());
    host::applyTitleBarTheme(nativeWindow);
    host::applyAppIcon(nativeWindow);
}

void HostWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout manages the root view, so it is fitted to the client area by hand.
    if (m_content) {
        m_content->setGeometry(rect());
    }
}

void HostWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    if (m_quitOnClose && event->isAccepted()) {
        QCoreApplication::quit();
    }
}

bool HostWindow::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    // The event type is checked first, so that only a Windows message reaches
    // isThemeChangeMessage. The base class still gets the message afterwards.
    if (eventType == "windows_generic_MSG" && host::isThemeChangeMessage(message)) {
        host::applyTitleBarTheme(static_cast<std::uintptr_t>(winId()));
    }
    return QWidget::nativeEvent(eventType, message, result);
}

} // namespace tavrin
