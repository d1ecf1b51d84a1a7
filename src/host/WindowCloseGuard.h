#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace tavrin {

// Keeps a window open against close requests while a handler is set: the close event is refused and the
// handler runs from the event loop (never inside the platform's close handling). closeAnyway() closes it.
// Lives as the window's child.
class WindowCloseGuard final : public QObject {
    Q_OBJECT
public:
    explicit WindowCloseGuard(QWidget& window);

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }
    void closeAnyway();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& m_window;
    std::function<void()> m_handler;
    bool m_closing = false;
};

} // namespace tavrin
