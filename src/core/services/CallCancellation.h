#pragma once

#include <QObject>
#include <QString>

namespace tavrin {

// Ends the back-office calls made on its behalf: once cancelled, a call under way is aborted at once and a
// new one is not sent (BaseService::post answers with cancelledText() and no status). reset() makes it
// usable again, for the next run.
class CallCancellation final : public QObject {
    Q_OBJECT
public:
    void cancel();
    void reset() { m_cancelled = false; }
    bool isCancelled() const { return m_cancelled; }

    static QString cancelledText() { return QStringLiteral("İstek iptal edildi."); }

signals:
    void cancelled();

private:
    bool m_cancelled = false;
};

} // namespace tavrin
