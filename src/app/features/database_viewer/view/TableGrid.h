#pragma once

#include "core/database/DbValue.h"

#include <QStringList>
#include <QTableView>
#include <vector>

namespace tavrin {

class TableGridModel;

// The browser's grid: one column per column name, one line per row, scrolling both ways. A cell is at most
// 220 wide and two lines high, cut with an ellipsis. Touching any cell of a line reports that line.
class TableGrid final : public QTableView {
    Q_OBJECT
public:
    explicit TableGrid(QWidget* parent = nullptr);

    void setContent(std::vector<QString> columns, std::vector<Row> rows);
    const TableGridModel& gridModel() const { return *m_model; }

    static constexpr int kMaxCellWidth = 220;
    static constexpr int kMaxLines = 2;

    // `text` on lines of at most `width` pixels, at most `maxLines` of them, the last one ending in an
    // ellipsis when text is left over. Line breaks inside the value count as blanks.
    static QStringList cellLines(const QString& text, const QFont& font, int width, int maxLines);

signals:
    void rowTouched(int row);

private:
    TableGridModel* m_model = nullptr;
};

} // namespace tavrin
