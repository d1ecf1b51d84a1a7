#pragma once

#include "app/widgets/overlay/OverlayDialog.h"
#include "core/database/DbValue.h"

class QScrollArea;

namespace tavrin {

// Every field of one table row: the column name in bold on light grey at the left, the value at the right
// ("null" in grey for a null), in the row's field order, scrolling when long. Closed by "Kapat" or a touch
// beside it.
class RowDetailDialog final : public OverlayDialog {
    Q_OBJECT
public:
    RowDetailDialog(const QString& tableName, const Row& row, QWidget* parent = nullptr);

    static RowDetailDialog* show(QWidget* context, const QString& tableName, const Row& row);

    QSize panelSize(QSize window) const override;

    static constexpr int kContentWidth = 550;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildTable(const Row& row);

    QScrollArea* m_scroll = nullptr;
    QWidget* m_table = nullptr;
};

} // namespace tavrin
