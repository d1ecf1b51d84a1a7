#pragma once

#include <QWidget>

class QPushButton;

namespace tavrin {

class IconButton;

// Pages of the table browser: pages of 100 rows, at least 1 (an empty table) and at most 999999.
qint64 totalPagesFor(qint64 totalRows);

// The pager of the table browser: "previous", the page label ("3 / 12 (1150)", touched to jump to a page)
// and "next". It only shows where the page is and says what was touched.
class TablePager final : public QWidget {
    Q_OBJECT
public:
    explicit TablePager(QWidget* parent = nullptr);

    // `currentPage` counts from 0.
    void showPage(qint64 currentPage, qint64 totalRows);

    IconButton* previousButton() const { return m_previous; }
    IconButton* nextButton() const { return m_next; }
    QPushButton* label() const { return m_label; }

signals:
    void previousRequested();
    void nextRequested();
    void jumpRequested();

private:
    IconButton* m_previous = nullptr;
    QPushButton* m_label = nullptr;
    IconButton* m_next = nullptr;
};

} // namespace tavrin
