/*
 * Shows one database row as a two-column table of names and values inside a scrolling dialog. The
 * constructor builds the title, the scroll area with the table and the close button from top to
 * bottom, and reads the row only then. panelSize() later measures that same layout and table to
 * find a height at which nothing needs to scroll, so both must exist before the overlay asks for a
 * size.
 */
#include "app/features/database_viewer/view/RowDetailDialog.h"

#include "app/features/database_viewer/view/TableBrowserStyle.h"
#include "app/widgets/dialogs/DialogSurface.h"
#include "app/widgets/text/StyledLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kPadding = 24;
constexpr int kNameWidth = 190;

// A table cell: its own ground, text wrapped inside the cell (long values never widen the dialog).
QLabel* cellLabel(const QString& text, const TextStyle& style, QColor ground, QWidget* parent) {
    QLabel* label = styledLabel(text, style, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setMargin(10);
    // A label paints no ground of its own by default. Without this the line colour of the table
    // behind would fill the whole cell instead of just the gaps.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, ground);
    label->setPalette(palette);
    return label;
}

} // namespace

RowDetailDialog::RowDetailDialog(const QString& tableName, const Row& row, QWidget* parent)
    : OverlayDialog(parent) {
    setObjectName(QStringLiteral("rowDetailDialog"));
    setPanelShadow(dialogSurfaceShadow());
    connect(this, &OverlayDialog::barrierTapped, this, &OverlayDialog::close);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, 16);
    column->setSpacing(16);

    QLabel* title =
        styledLabel(tableName + QStringLiteral(" Kayıt Detayı"), tableBrowser::detailTitle(), this);
    title->setObjectName(QStringLiteral("rowDetailTitle"));
    title->setWordWrap(true);
    column->addWidget(title);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("rowDetailScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The table follows the width of the viewport, so long values wrap and grow downwards. With
    // the horizontal bar off, a wider table would be cut at the right edge.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }") +
        tableBrowser::scrollBarStyle());
    m_table = buildTable(row);
    // The scroll area takes ownership of the table, which is why buildTable() creates it without a
    // parent.
    m_scroll->setWidget(m_table);
    column->addWidget(m_scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Kapat"), this);
    close->setObjectName(QStringLiteral("rowDetailClose"));
    close->setFocusPolicy(Qt::NoFocus);
    close->setCursor(Qt::PointingHandCursor);
    close->setStyleSheet(QStringLiteral("QPushButton { background: transparent; color: %1; font-weight: bold;"
                                        " font-size: 16px; padding: 10px 20px; border-radius: 10px; }"
                                        "QPushButton:pressed { background: %2; }")
                             .arg(AppTheme::palette().indigo500.name(), AppTheme::palette().indigo50.name()));
    connect(close, &QPushButton::clicked, this, &OverlayDialog::close);
    buttons->addWidget(close);
    column->addLayout(buttons);
}

// Lays out one grid line per field, in the order the row yields them. The outer margin and the
// spacing are both one pixel, so the frame and the inner lines come out equally thick. At a width
// of 550 the value column gets 550 - 2 - 1 - 190 = 357 pixels.
QWidget* RowDetailDialog::buildTable(const Row& row) {
    // The border colour shows through the one-pixel gaps between the cells as the table's lines.
    auto* table = new QWidget;
    table->setObjectName(QStringLiteral("rowDetailTable"));
    table->setAutoFillBackground(true);
    QPalette palette = table->palette();
    palette.setColor(QPalette::Window, AppTheme::palette().slate200);
    table->setPalette(palette);
    auto* grid = new QGridLayout(table);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(1);
    grid->setColumnMinimumWidth(0, kNameWidth);
    grid->setColumnStretch(1, 1);
    int line = 0;
    for (const auto& [name, value] : row) {
        QLabel* nameLabel = cellLabel(name, tableBrowser::detailName(), AppTheme::palette().grey100, table);
        // Object names carry the line number rather than the column name, so they stay distinct
        // within the table whatever the columns are called.
        nameLabel->setObjectName(QStringLiteral("rowDetailName_%1").arg(line));
        nameLabel->setFixedWidth(kNameWidth);
        TextStyle valueStyle = tableBrowser::detailValue();
        // The lighter colour tells a real null from a text value that happens to read "null".
        if (isNull(value)) {
            valueStyle.color = AppTheme::palette().slate400;
        }
        QLabel* valueLabel = cellLabel(dbValueToText(value), valueStyle, Qt::white, table);
        valueLabel->setObjectName(QStringLiteral("rowDetailValue_%1").arg(line));
        grid->addWidget(nameLabel, line, 0);
        grid->addWidget(valueLabel, line, 1);
        ++line;
    }
    return table;
}

// The labels hold their own text, so the caller may replace or free the row as soon as this
// returns.
RowDetailDialog* RowDetailDialog::show(QWidget* context, const QString& tableName, const Row& row) {
    auto* dialog = new RowDetailDialog(tableName, row);
    dialog->open(context);
    return dialog;
}

QSize RowDetailDialog::panelSize(QSize) const {
    // The content width plus the side padding gives 550 + 48 = 598.
    const int width = kContentWidth + 2 * kPadding;
    // As tall as the whole table when it fits; the overlay caps it at the window and the table scrolls.
    const int chrome = heightFor(this, width) - m_scroll->sizeHint().height();
    return {width, chrome + heightFor(m_table, kContentWidth)};
}

void RowDetailDialog::paintEvent(QPaintEvent*) {
    paintDialogSurface(*this);
}

} // namespace tavrin
