/*
 * Shows where the table browser stands and turns touches into signals, without changing the page
 * itself. The owner answers a signal by loading rows and then calls showPage, which rewrites the
 * label and switches both chevrons from the same two figures. totalPagesFor supplies the page
 * count for both, so the label and the next button agree on where the table ends.
 */
#include "app/features/database_viewer/view/TablePager.h"

#include "app/features/database_viewer/view/TableBrowserStyle.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"
#include "core/database/TableBrowserQueries.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavrin {

namespace {

constexpr qint64 kMostPages = 999999;

IconButton::Look chevronLook(char16_t icon, bool enabled) {
    return IconButton::Look{icon, enabled ? AppTheme::palette().slate800 : AppTheme::palette().slate200,
                            Qt::transparent, 48, 32};
}

// The look carries its own colour, so it is rebuilt with each change of state: dark for a usable
// chevron, pale for one at the end.
void setChevron(IconButton* button, char16_t icon, bool enabled) {
    button->setEnabled(enabled);
    button->setLook(chevronLook(icon, enabled));
}

} // namespace

qint64 totalPagesFor(qint64 totalRows) {
    const qint64 pageSize = TableBrowserQueries::kPageSize;
    // Rounds up to whole pages. With 100 rows a page, 1150 rows give (1150 + 99) / 100 = 12 pages,
    // and so do 1200. A count of zero or less gives 0 here, which the bound below lifts to 1.
    const qint64 pages = totalRows <= 0 ? 0 : (totalRows + pageSize - 1) / pageSize;
    return qBound<qint64>(1, pages, kMostPages);
}

TablePager::TablePager(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("tablePager"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);

    m_previous = new IconButton(chevronLook(icons::chevronLeft, false), this);
    m_previous->setObjectName(QStringLiteral("tablePagerPrevious"));
    connect(m_previous, &IconButton::clicked, this, &TablePager::previousRequested);
    row->addWidget(m_previous);

    m_label = new QPushButton(this);
    m_label->setObjectName(QStringLiteral("tablePagerLabel"));
    // Touching the label leaves the keyboard focus where it was.
    m_label->setFocusPolicy(Qt::NoFocus);
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->setFont(tableBrowser::pagerLabel().font());
    m_label->setMinimumHeight(44);
    m_label->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none;"
                                          " border-radius: 10px; padding: 0 14px; }"
                                          "QPushButton:pressed { background: %3; }")
                               .arg(AppTheme::palette().indigo500.name(), AppTheme::palette().indigo50.name(),
                                    AppTheme::palette().indigo100.name()));
    connect(m_label, &QPushButton::clicked, this, &TablePager::jumpRequested);
    row->addWidget(m_label);

    m_next = new IconButton(chevronLook(icons::chevronRight, false), this);
    m_next->setObjectName(QStringLiteral("tablePagerNext"));
    connect(m_next, &IconButton::clicked, this, &TablePager::nextRequested);
    row->addWidget(m_next);

    // Starts as an empty table, "1 / 1 (0)" with both chevrons off, until the owner reports real
    // figures.
    showPage(0, 0);
}

void TablePager::showPage(qint64 currentPage, qint64 totalRows) {
    const qint64 pages = totalPagesFor(totalRows);
    m_label->setText(QStringLiteral("%1 / %2 (%3)").arg(currentPage + 1).arg(pages).arg(totalRows));
    setChevron(m_previous, icons::chevronLeft, currentPage > 0);
    // With 12 pages, index 10 leaves next on (11 < 12) and index 11 turns it off (12 < 12 fails).
    setChevron(m_next, icons::chevronRight, currentPage + 1 < pages);
}

} // namespace tavrin
