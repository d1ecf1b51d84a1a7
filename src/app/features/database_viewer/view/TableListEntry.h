#pragma once

#include <QAbstractButton>
#include <QCoroTask>
#include <functional>

class QLabel;

namespace tavrin {

// One table in the viewer's list: a table icon, the name in bold, its row count and a chevron. The count is
// asked for when the entry is first painted, so only entries that come on screen ask; it reads 0 until the
// answer arrives. A touch emits `clicked`.
class TableListEntry final : public QAbstractButton {
    Q_OBJECT
public:
    using CountSource = std::function<QCoro::Task<qint64>(QString)>;

    TableListEntry(QString tableName, CountSource counts, QWidget* parent = nullptr);

    const QString& tableName() const { return m_tableName; }
    QString countText() const;
    bool countAsked() const { return m_countAsked; }

    static constexpr int kHeight = 84;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<void> fetchCount();
    void setCount(qint64 count);

    QString m_tableName;
    CountSource m_counts;
    bool m_countAsked = false;
    QLabel* m_count = nullptr;
};

} // namespace tavrin
