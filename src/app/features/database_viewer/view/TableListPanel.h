#pragma once

#include "app/features/database_viewer/view/TableListEntry.h"

#include <QWidget>
#include <vector>

class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tavrin {

// The viewer's list area: a spinner while the tables load, the entries of the shown tables, or a large table
// icon with a text when none is shown. Entries are made once per loaded list and only hidden by the filter,
// so a count read once stays until the next load.
class TableListPanel final : public QWidget {
    Q_OBJECT
public:
    explicit TableListPanel(TableListEntry::CountSource counts, QWidget* parent = nullptr);

    // A new table list: new entries, each asking its count again when it comes on screen.
    void setTables(const std::vector<QString>& tables);
    // What the area shows: the spinner while loading, else the shown tables' entries, else the empty text
    // ("Aramaya uygun tablo yok" when there are tables, "Tablo bulunamadı" when there are none).
    void showState(bool loading, const std::vector<QString>& shown, bool anyTables);
    // Room below the last entry (so it can be scrolled above a keyboard that covers the list).
    void setBottomMargin(int margin);

    TableListEntry* entry(const QString& tableName) const;
    QScrollArea* scrollArea() const { return m_scroll; }

signals:
    void tableTouched(const QString& tableName);

private:
    QWidget* buildEmptyPage();

    TableListEntry::CountSource m_counts;
    QStackedLayout* m_pages = nullptr;
    QWidget* m_loadingPage = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_emptyPage = nullptr;
    QLabel* m_emptyText = nullptr;
    std::vector<TableListEntry*> m_entries;
};

} // namespace tavrin
