#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

#include <QPointer>
#include <QStringList>
#include <functional>

class QComboBox;

namespace tavrin {

// The open list of a DropDownField: one touch row per entry (the current one marked), on a white rounded
// panel with a shadow, placed under the field (above it when there is no room below) and scrolling when long.
// A touch beside it closes it without a choice.
class DropDownMenu final : public OverlayDialog {
    Q_OBJECT
public:
    DropDownMenu(QWidget* field, const QStringList& entries, int current, std::function<void(int)> onChosen);

    QSize panelSize(QSize window) const override;
    std::optional<QPoint> panelPosition(QSize window, QSize panel) const override;
    QMargins insets() const override { return {8, 8, 8, 8}; }

    static constexpr int kRowHeight = 48;
    static constexpr int kMaxRows = 6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> m_field;
    int m_rows;
};

} // namespace tavrin
