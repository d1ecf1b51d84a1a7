/*
 * Builds the header row once in the constructor; later calls change only texts and visibility. The
 * owner supplies the names, the time and the test mode through the setters, and taps on the gear
 * and the badge leave as signals. The clock label is made in buildClockBox, so that has to run
 * before the clock text is set or read.
 */
#include "app/features/scanner/view/ScannerHeader.h"

#include "app/features/scanner/view/OneLineLabel.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/theme/AppAssets.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keys/IconButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {
constexpr int kLogoHeight = 40;
constexpr char16_t kClockIcon = 0xe192; // access_time

// Takes only the font from the TextStyle, so its colour is left empty; the label gets its colour
// as a separate argument.
OneLineLabel* nameLine(const QString& objectName) {
    auto* label = new OneLineLabel(TextStyle{13, QFont::Bold, {}}.font(), AppTheme::palette().grey500);
    label->setObjectName(objectName);
    return label;
}

} // namespace

ScannerHeader::ScannerHeader(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("scannerHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(0);

    auto* logo = new QLabel;
    logo->setObjectName(QStringLiteral("headerLogo"));
    const QPixmap picture = AppAssets::logo();
    // Without a picture the label stays empty, but the fixed height below still holds its 40
    // pixels.
    if (!picture.isNull()) {
        logo->setPixmap(picture.scaledToHeight(kLogoHeight, Qt::SmoothTransformation));
    }
    logo->setFixedHeight(kLogoHeight);
    row->addWidget(logo, 0, Qt::AlignVCenter);
    row->addSpacing(16);

    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    QLabel* title =
        ScannerStyle::label(QStringLiteral("DAROR ORO"), {22, QFont::Bold, AppTheme::palette().slate900});
    title->setObjectName(QStringLiteral("headerTitle"));
    names->addWidget(title);
    m_firma = nameLine(QStringLiteral("headerFirma"));
    m_sube = nameLine(QStringLiteral("headerSube"));
    names->addWidget(m_firma);
    names->addWidget(m_sube);
    row->addLayout(names, 0);
    row->addSpacing(20);
    row->addWidget(buildClockBox(), 0, Qt::AlignVCenter);
    // Takes up the spare width, which pushes the badge and the gear to the right edge.
    row->addStretch(1);

    m_testBadge = ScannerStyle::button(
        QStringLiteral("testModeBadge"), QStringLiteral("TEST MODU (DB)"), icons::storage,
        AppTheme::palette().indigo600,
        QStringLiteral("QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 10px;"
                       " padding: 8px 14px; font-size: 13px; font-weight: 700; }")
            .arg(ScannerStyle::css(AppTheme::palette().indigo50),
                 ScannerStyle::css(AppTheme::palette().indigo600),
                 ScannerStyle::css(AppTheme::palette().indigo200)),
        [this] { emit testModeBadgeTapped(); });
    // Stays hidden until setTestMode(true).
    m_testBadge->hide();
    row->addWidget(m_testBadge, 0, Qt::AlignVCenter);
    row->addSpacing(12);

    m_settings = new IconButton(
        IconButton::Look{icons::settings, AppTheme::palette().slate600, Qt::transparent, 48, 30, 1.8});
    m_settings->setObjectName(QStringLiteral("settingsButton"));
    m_settings->setCursor(Qt::PointingHandCursor);
    connect(m_settings, &IconButton::clicked, this, &ScannerHeader::settingsTapped);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);
    // Hides the branch line from the start, as no name is known yet.
    setNames(std::nullopt, std::nullopt);
}

// Sets m_clock as a side effect. The box is returned without a parent and gets one when the
// constructor adds it to the header's layout.
QWidget* ScannerHeader::buildClockBox() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("clockBox"));
    // Lets this plain QWidget paint the background and border from its style sheet.
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(
        QStringLiteral("#clockBox { background: %1; border: 1px solid %2; border-radius: 12px; }")
            .arg(ScannerStyle::css(AppTheme::palette().slate50),
                 ScannerStyle::css(AppTheme::palette().slate200)));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(14, 8, 16, 8);
    row->setSpacing(8);
    row->addWidget(ScannerStyle::iconLabel(kClockIcon, 20, AppTheme::palette().slate400));
    m_clock = ScannerStyle::label({}, {18, QFont::Bold, AppTheme::palette().slate900});
    m_clock->setObjectName(QStringLiteral("clockText"));
    // Room for the widest time, so the box does not change size every second.
    m_clock->setMinimumWidth(QFontMetrics(m_clock->font()).horizontalAdvance(QStringLiteral("00:00:00")) + 2);
    row->addWidget(m_clock);
    return box;
}

// A missing name and an empty one are treated alike. The company line keeps its place when empty,
// while an empty branch line is hidden and leaves its room to the others.
void ScannerHeader::setNames(const std::optional<QString>& firmaName,
                             const std::optional<QString>& subeName) {
    m_firma->setText(firmaName.value_or(QString()));
    m_sube->setText(subeName.value_or(QString()));
    m_sube->setVisible(!m_sube->text().isEmpty());
}

QString ScannerHeader::firmaText() const {
    return m_firma->text();
}

QString ScannerHeader::subeText() const {
    // isVisibleTo asks whether the label would show along with the header, so it also answers
    // correctly before the window is on screen, when isVisible would be false.
    return m_sube->isVisibleTo(this) ? m_sube->text() : QString();
}

void ScannerHeader::setClockText(const QString& text) {
    m_clock->setText(text);
}

QString ScannerHeader::clockText() const {
    return m_clock->text();
}

void ScannerHeader::setTestMode(bool on) {
    m_testBadge->setVisible(on);
}

void ScannerHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    constexpr qreal kLine = 1.5;
    // A QRectF keeps the half pixel: in a header 64 high the line runs from 62.5 to 64.
    p.fillRect(QRectF(0, height() - kLine, width(), kLine), AppTheme::palette().slate200);
}

} // namespace tavrin
