/*
 * Presents one table as a touchable card whose row count is fetched late. The first paint starts
 * fetchCount, a coroutine that waits for the count source and then rewrites the count label. The
 * card's background and outline are painted by hand, while the icon, texts and chevron are child
 * widgets lying on top.
 */
#include "app/features/database_viewer/view/TableListEntry.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr qreal kRadius = 14;
constexpr int kIconBox = 52;

QString countLabel(qint64 count) {
    return QString::number(count) + QStringLiteral(" kayıt");
}

} // namespace

TableListEntry::TableListEntry(QString tableName, CountSource counts, QWidget* parent)
    : QAbstractButton(parent)
    , m_tableName(std::move(tableName))
    , m_counts(std::move(counts)) {
    const TouchTheme& t = AppTheme::touch();
    setObjectName(QStringLiteral("tableEntry_") + m_tableName);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    // paintEvent does not draw this text; the name on screen comes from the label below.
    setText(m_tableName);
    // A button's roles are Button / ButtonText, which its labels would inherit instead of the text colours
    // they set.
    setBackgroundRole(QPalette::Window);
    setForegroundRole(QPalette::WindowText);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(16);

    QLabel* icon = MaterialIcon::label(icons::tableChart, 28, t.notice.testMode, this);
    icon->setFixedSize(kIconBox, kIconBox);
    // A tile in a light tint of the icon's colour.
    const QColor tint = t.notice.testMode;
    // An alpha of 26 out of 255 is about a tenth.
    icon->setStyleSheet(QStringLiteral("background: rgba(%1, %2, %3, 26); border-radius: 12px;")
                            .arg(tint.red())
                            .arg(tint.green())
                            .arg(tint.blue()));
    row->addWidget(icon);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // This stretch and the one after the count centre the two texts in the fixed height.
    texts->addStretch();
    QLabel* name = styledLabel(m_tableName, TextStyle{19, QFont::Bold, t.slate900}, this);
    name->setObjectName(QStringLiteral("tableEntryName"));
    texts->addWidget(name);
    m_count = styledLabel(countLabel(0), TextStyle{15, QFont::Normal, t.slate500}, this);
    m_count->setObjectName(QStringLiteral("tableEntryCount"));
    texts->addWidget(m_count);
    texts->addStretch();
    // The stretch factor gives the texts all spare width, which pushes the chevron to the right
    // edge.
    row->addLayout(texts, 1);

    row->addWidget(MaterialIcon::label(icons::chevronRight, 30, t.slate400, this));
}

// Read back from the label, so it includes the unit: "0 kayıt" before an answer.
QString TableListEntry::countText() const {
    return m_count->text();
}

void TableListEntry::paintEvent(QPaintEvent*) {
    if (!m_countAsked) {
        // Set before the call, so no later paint starts a second request, even while the first is
        // still waiting.
        m_countAsked = true;
        fetchCount(); // finishes by itself; the entry may be gone by then
    }
    const TouchTheme& t = AppTheme::touch();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(t.slate200, 1));
    p.setBrush(isDown() ? t.slate50 : QColor(Qt::white));
    // The half-pixel inset centres the 1-pixel outline on whole pixels and keeps it inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

QCoro::Task<void> TableListEntry::fetchCount() {
    // Lives in the coroutine and turns null when the entry is destroyed. After the wait no member
    // may be touched before this is checked.
    const QPointer<TableListEntry> self(this);
    auto counting = m_counts(m_tableName);
    const qint64 count = co_await counting;
    if (self) {
        setCount(count);
    }
}

void TableListEntry::setCount(qint64 count) {
    m_count->setText(countLabel(count));
}

} // namespace tavrin
