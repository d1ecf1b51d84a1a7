/*
 * Lays out one page of a table as a grid whose cells hold at most two lines of text. setContent
 * passes the columns and rows to the model, then sizes the grid from the size hints of the
 * delegate; at paint time the delegate reads the same model and breaks the text with cellLines.
 * Measuring and painting share the padding and line limit, so a change to either must keep both in
 * step. A click leaves as rowTouched with the row number alone.
 */
#include "app/features/database_viewer/view/TableGrid.h"

#include "app/features/database_viewer/view/TableBrowserStyle.h"
#include "app/features/database_viewer/view/TableGridModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QScroller>
#include <QStyledItemDelegate>
#include <QTextLayout>

namespace tavrin {

namespace {

constexpr int kPadX = 12;
constexpr int kPadY = 8;
// The text room in a cell of the greatest width: 220 - 2 * 12 = 196 pixels.
constexpr int kTextWidth = TableGrid::kMaxCellWidth - 2 * kPadX;

// Swaps one character for one blank, so the length stays the same: "a\r\nb" becomes an a, two
// blanks and a b.
QString flattened(QString text) {
    for (QChar& c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
    }
    return text;
}

// Draws a cell as at most two lines, so a long value never makes a line taller than two lines of text.
class CellDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The width of the unwrapped text decides the height. Text 150 pixels wide asks for 150 + 24 =
    // 174 and one line; text 300 wide asks for 196 + 24 = 220 and two lines, however much more
    // there is.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QString text = flattened(index.data().toString());
        const QFontMetrics metrics(option.font);
        const int natural = metrics.horizontalAdvance(text);
        const int lines = natural > kTextWidth ? TableGrid::kMaxLines : 1;
        return {qMin(natural, kTextWidth) + 2 * kPadX, lines * metrics.lineSpacing() + 2 * kPadY};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The view draws its cells with one shared painter, so the font and pen set here must not
        // reach the next cell.
        painter->save();
        if (option.state & QStyle::State_MouseOver) {
            painter->fillRect(option.rect, AppTheme::palette().slate50);
        }
        const QRect area = option.rect.adjusted(kPadX, kPadY, -kPadX, -kPadY);
        // Broken for the real width of the column, so a short value in a wide column gets more
        // room than its own size hint asked for.
        const QStringList lines =
            TableGrid::cellLines(index.data().toString(), option.font, area.width(), TableGrid::kMaxLines);
        painter->setFont(option.font);
        painter->setPen(index.data(Qt::ForegroundRole).value<QColor>());
        const QFontMetrics metrics(option.font);
        int y = area.top();
        for (const QString& line : lines) {
            painter->drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                              Qt::AlignLeft | Qt::AlignVCenter, line);
            y += metrics.lineSpacing();
        }
        painter->restore();
    }
};

} // namespace

TableGrid::TableGrid(QWidget* parent)
    : QTableView(parent) {
    setObjectName(QStringLiteral("tableGrid"));
    // A view owns neither its model nor its delegate; the parent passed to each is what frees
    // them.
    m_model = new TableGridModel(this);
    setModel(m_model);
    setItemDelegate(new CellDelegate(this));
    // The delegate receives this font in its option and uses it both to measure and to draw.
    setFont(tableBrowser::cell().font());
    // Selection, editing and focus are off, yet a press and release on a cell still emits clicked,
    // which the row touch relies on.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setMouseTracking(true);
    verticalHeader()->hide();
    horizontalHeader()->setFont(tableBrowser::columnHeader().font());
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    // The first arg call fills %1 to %3 in one pass, and the second fills the %4 left over, so
    // header text starts at the same left padding as cell text.
    setStyleSheet(
        QStringLiteral(
            "QTableView { background: white; border: 1px solid %1; gridline-color: %1; }"
            "QTableView QTableCornerButton::section, QAbstractScrollArea::corner { background: transparent;"
            " border: none; }"
            "QHeaderView::section { background: %2; color: %3; border: none;"
            " border-right: 1px solid %1; border-bottom: 1px solid %1; padding: 10px %4px; }")
            .arg(AppTheme::palette().slate200.name(), AppTheme::palette().slate50.name(),
                 AppTheme::palette().slate800.name())
            .arg(kPadX) +
        tableBrowser::scrollBarStyle());
    // A finger drags the grid both ways; the mouse uses the scroll bars.
    QScroller::grabGesture(viewport(), QScroller::TouchGesture);
    // The row number counts from 0 within the rows last given to setContent, not within the whole
    // table.
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { emit rowTouched(index.row()); });
}

void TableGrid::setContent(std::vector<QString> columns, std::vector<Row> rows) {
    // The model goes first, because the sizes below are measured from its contents.
    m_model->setContent(std::move(columns), std::move(rows));
    resizeColumnsToContents();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        // Cells never ask for more than 220, but the header counts too, and a long column name
        // can. The header then cuts the name with an ellipsis.
        setColumnWidth(column, qMin(columnWidth(column), kMaxCellWidth));
    }
    resizeRowsToContents();
    scrollToTop();
}

QStringList TableGrid::cellLines(const QString& text, const QFont& font, int width, int maxLines) {
    const QString flat = flattened(text);
    const QFontMetrics metrics(font);
    QStringList lines;
    QTextLayout layout(flat, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    // A limit of zero or less yields an empty list.
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // The layout finds the break only once the width is set, so textLength must not be read
        // before this.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes all the remaining text, not just what the layout would
            // put on it, so the ellipsis appears exactly when something is left over. With a limit
            // of 2, the first line is wrapped and the second is elided.
            lines << metrics.elidedText(flat.mid(line.textStart()), Qt::ElideRight, width);
            break;
        }
        // Drops the blank at which the line was broken.
        lines << flat.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace tavrin
