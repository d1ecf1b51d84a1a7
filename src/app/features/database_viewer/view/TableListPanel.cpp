/*
 * Switches one area between three stacked pages: a spinner, a scrolled column of entries and an
 * empty text. setTables builds the entries, while showState picks the page and filters the entries
 * by name. For a new list setTables has to run before showState, which creates nothing: a shown
 * name without an entry simply does not appear. Each entry gets a copy of the count source, and
 * its click leaves the panel as tableTouched with the table name.
 */
#include "app/features/database_viewer/view/TableListPanel.h"

#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/text/StyledLabel.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace tavrin {

namespace {

constexpr int kEntryGap = 10;
constexpr int kSideMargin = 24;
constexpr int kScrollBarWidth = 8;

} // namespace

TableListPanel::TableListPanel(TableListEntry::CountSource counts, QWidget* parent)
    : QWidget(parent)
    , m_counts(std::move(counts)) {
    setObjectName(QStringLiteral("tableListPanel"));
    m_pages = new QStackedLayout(this);

    m_loadingPage = new QWidget(this);
    m_loadingPage->setObjectName(QStringLiteral("tableListLoading"));
    auto* loadingColumn = new QVBoxLayout(m_loadingPage);
    auto* spinner = new LoadingSpinner(48, 4, AppTheme::touch().notice.testMode, m_loadingPage);
    spinner->setObjectName(QStringLiteral("tableListSpinner"));
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    m_pages->addWidget(m_loadingPage);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("tableListScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Touching the list must not take the focus from the search field, where hardware keys type.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The content follows the width of the viewport, so the entries fill the line and only the
    // height scrolls.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Transparent by not filling, rather than by a style sheet on the area that would reach every entry.
    m_scroll->viewport()->setAutoFillBackground(false);
    // A thin bar, so the entries line up with the header above them.
    m_scroll->verticalScrollBar()->setStyleSheet(
        QStringLiteral(
            "QScrollBar:vertical { width: %1px; background: transparent; margin: 0; }"
            "QScrollBar::handle:vertical { background: %2; border-radius: %3px; min-height: 40px; }"
            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
            "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
            .arg(kScrollBarWidth)
            .arg(AppTheme::touch().slate400.name())
            .arg(kScrollBarWidth / 2));
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("tableListContent"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(kSideMargin, 0, kSideMargin, 20);
    m_column->setSpacing(kEntryGap);
    // Keeps a short list at the top. It has to stay the last item, as setTables inserts in front
    // of it.
    m_column->addStretch();
    m_scroll->setWidget(content);
    content->setAutoFillBackground(false); // setWidget turns it on
    // The bar takes its width from the right margin, so the entries keep their place when it comes and goes.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        // Starts from the current margins, so a bottom margin set through setBottomMargin
        // survives.
        QMargins margins = m_column->contentsMargins();
        // Without a bar the margin is 24. With one it is 24 - 8 = 16, and the bar's own 8 bring
        // the entries back to the same edge.
        margins.setRight(maximum > 0 ? kSideMargin - kScrollBarWidth : kSideMargin);
        m_column->setContentsMargins(margins);
    });
    m_pages->addWidget(m_scroll);

    m_emptyPage = buildEmptyPage();
    m_pages->addWidget(m_emptyPage);
    // The spinner stays up until the first showState call.
    m_pages->setCurrentWidget(m_loadingPage);
}

QWidget* TableListPanel::buildEmptyPage() {
    const TouchTheme& t = AppTheme::touch();
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("tableListEmpty"));
    auto* column = new QVBoxLayout(page);
    column->addStretch();
    auto* icon = new QLabel(MaterialIcon::text(icons::tableChart), page);
    icon->setObjectName(QStringLiteral("tableListEmptyIcon"));
    icon->setFont(MaterialIcon::font(88));
    icon->setAlignment(Qt::AlignCenter);
    QPalette palette = icon->palette();
    palette.setColor(QPalette::WindowText, t.slate400);
    icon->setPalette(palette);
    column->addWidget(icon);
    // Left blank here; showState fills it in each time before it brings up this page.
    m_emptyText = styledLabel(QString(), TextStyle{20, QFont::DemiBold, t.slate500}, page);
    m_emptyText->setObjectName(QStringLiteral("tableListEmptyText"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyText);
    column->addStretch();
    return page;
}

// Replaces the entries but not the page in view, so showState must follow to apply the filter.
void TableListPanel::setTables(const std::vector<QString>& tables) {
    for (TableListEntry* entry : m_entries) {
        m_column->removeWidget(entry);
        entry->hide();
        // Deletion waits for the event loop, so an entry may still be handling its own click when
        // this runs. A count still awaited for it then finds the entry gone and is dropped.
        entry->deleteLater();
    }
    m_entries.clear();
    for (const QString& table : tables) {
        auto* entry = new TableListEntry(table, m_counts);
        // The name is captured by value, because the reference into the caller's list does not
        // outlast this call.
        connect(entry, &TableListEntry::clicked, this, [this, table] { emit tableTouched(table); });
        // The index is that of the stretch: with three entries the column has four items, and the
        // new entry goes in at 3. Inserting it also makes the content widget its parent.
        m_column->insertWidget(m_column->count() - 1, entry); // above the closing stretch
        m_entries.push_back(entry);
    }
}

// Loading wins over the other arguments, then an empty list. In both cases the entries keep the
// visibility they had, which is set anew the next time some are shown.
void TableListPanel::showState(bool loading, const std::vector<QString>& shown, bool anyTables) {
    if (loading) {
        m_pages->setCurrentWidget(m_loadingPage);
        return;
    }
    if (shown.empty()) {
        m_emptyText->setText(anyTables ? QStringLiteral("Aramaya uygun tablo yok")
                                       : QStringLiteral("Tablo bulunamadı"));
        m_pages->setCurrentWidget(m_emptyPage);
        return;
    }
    for (TableListEntry* entry : m_entries) {
        // A hidden entry gives up its place in the column and is not painted, so it does not ask
        // for its count. Names must match exactly, including case.
        entry->setVisible(std::find(shown.begin(), shown.end(), entry->tableName()) != shown.end());
    }
    m_pages->setCurrentWidget(m_scroll);
}

void TableListPanel::setBottomMargin(int margin) {
    // Only the bottom changes; the right margin depends on the scroll bar and must be kept.
    QMargins margins = m_column->contentsMargins();
    margins.setBottom(margin);
    m_column->setContentsMargins(margins);
}

// Finds entries hidden by the filter too, and gives null for an unknown name. The pointer is good
// only until the next setTables.
TableListEntry* TableListPanel::entry(const QString& tableName) const {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const TableListEntry* e) { return e->tableName() == tableName; });
    return found == m_entries.end() ? nullptr : *found;
}

} // namespace tavrin
