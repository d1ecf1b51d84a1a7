#include "app/features/scanner/view/widgets/OnScreenKeypad.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/keypad/KeypadModeTabs.h"
#include "app/widgets/keypad/ModeKeyboard.h"
#include "app/widgets/keypad/SubmitEntry.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/keys/RaisedSurface.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kPadding = 18;
constexpr int kDisplayHeight = 56;

KeypadModeTabs::Look tabsLook() {
    const TouchTheme& t = AppTheme::touch();
    KeypadModeTabs::Look look;
    look.numericLabel = QStringLiteral("Sayısal / PIN");
    look.letterLabel = QStringLiteral("Harfli / Q");
    look.text = t.dockTab;
    look.otherText = t.dockTab.color;
    look.gap = 8;
    look.currentFill = t.slate50;
    look.currentBorder = t.accent;
    look.tabRadius = 12;
    look.tabHeight = 40;
    return look;
}

} // namespace

OnScreenKeypad::OnScreenKeypad(std::function<void(QString)> onSubmitted, QWidget* parent)
    : QWidget(parent)
    , m_onSubmitted(std::move(onSubmitted))
    , m_width([this](int width) { setFixedWidth(width); }) {
    setObjectName(QStringLiteral("onScreenKeypad"));
    setAttribute(Qt::WA_TranslucentBackground);
    const TouchTheme& t = AppTheme::touch();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    m_tabs = new KeypadModeTabs(tabsLook(), m_mode, this);
    connect(m_tabs, &KeypadModeTabs::modeSelected, this, &OnScreenKeypad::setMode);
    column->addWidget(m_tabs);
    column->addSpacing(14);

    auto* display = new QFrame(this);
    display->setObjectName(QStringLiteral("onScreenKeypadDisplayBox"));
    display->setFixedHeight(kDisplayHeight);
    display->setStyleSheet(QStringLiteral("#onScreenKeypadDisplayBox { background: %1; border: 1px solid %2;"
                                          " border-radius: 14px; }")
                               .arg(t.slate50.name(), t.slate200.name()));
    auto* displayRow = new QHBoxLayout(display);
    displayRow->setContentsMargins(16, 0, 8, 0);
    m_display = ScannerStyle::monospaceLabel({}, t.dockDisplay, display);
    m_display->setObjectName(QStringLiteral("onScreenKeypadDisplay"));
    displayRow->addWidget(m_display, 1);
    m_clear = new IconButton(IconButton::Look{icons::cancel, t.slate400, Qt::transparent, 40, 24}, display);
    m_clear->setObjectName(QStringLiteral("onScreenKeypadClear"));
    connect(m_clear, &IconButton::clicked, this, &OnScreenKeypad::clear);
    displayRow->addWidget(m_clear);
    column->addWidget(display);
    column->addSpacing(14);

    m_keyboard = new ModeKeyboard(*this, m_mode, kKeypadHeight, this);
    column->addWidget(m_keyboard);
    column->addStretch();

    m_width.jumpTo(widthIn(m_mode));
    refreshDisplay();
}

void OnScreenKeypad::append(const QString& text) {
    if (m_text.size() >= kMaxLength) {
        return;
    }
    m_text += text;
    refreshDisplay();
}

void OnScreenKeypad::backspace() {
    if (!m_text.isEmpty()) {
        m_text.chop(1);
        refreshDisplay();
    }
}

void OnScreenKeypad::clear() {
    m_text.clear();
    refreshDisplay();
}

void OnScreenKeypad::submit() {
    if (submitEntry(this, m_text, m_onSubmitted, QStringLiteral("Lütfen bir barkod tuşlayınız."))) {
        clear();
    }
}

void OnScreenKeypad::setMode(KeypadMode mode) {
    if (mode == m_mode) {
        return;
    }
    m_mode = mode;
    m_tabs->setMode(mode);
    m_keyboard->setMode(mode);
    m_width.animateTo(widthIn(mode));
}

void OnScreenKeypad::setWidthLimit(int limit) {
    if (limit == m_widthLimit) {
        return;
    }
    m_widthLimit = limit;
    m_width.jumpTo(widthIn(m_mode));
}

void OnScreenKeypad::refreshDisplay() {
    const TouchTheme& t = AppTheme::touch();
    const bool empty = m_text.isEmpty();
    m_display->setText(empty ? QStringLiteral("Barkod giriniz") : m_text);
    QPalette palette = m_display->palette();
    palette.setColor(QPalette::WindowText, empty ? t.dockPlaceholder.color : t.dockDisplay.color);
    m_display->setPalette(palette);
    m_clear->setVisible(!empty);
}

void OnScreenKeypad::paintEvent(QPaintEvent*) {
    const TouchTheme& t = AppTheme::touch();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(rect()).adjusted(2, 1, -2, -4);
    paintShadow(p, panel, kRadius, ShadowSpec{2, 6, QColor(0, 0, 0, 18)});
    paintOutlinedSurface(p, panel, kRadius, Qt::white, t.slate200, 1.5);
}

} // namespace tavrin
