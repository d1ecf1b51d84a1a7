/*
 * Collects one typed value through an on-screen keyboard whose mode can change while the dialog is
 * open. The keyboard is given the dialog as its target, and the key actions edit the line edit,
 * which holds the only copy of the text. A successful submission and the close button both end in
 * finishWith, which delivers the result and closes. Changing the mode keeps the tabs, the keyboard
 * and the animated panel width in step.
 */
#include "app/widgets/dialogs/KioskInputDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/dialogs/DialogScrollArea.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/keypad/KeypadModeTabs.h"
#include "app/widgets/keypad/ModeKeyboard.h"
#include "app/widgets/keypad/SubmitEntry.h"
#include "app/widgets/keys/IconButton.h"
#include "app/widgets/text/StyledLabel.h"
#include "app/widgets/text/TextEditing.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kPadding = 20;

KeypadModeTabs::Look tabsLook() {
    const TouchTheme& t = AppTheme::touch();
    KeypadModeTabs::Look look;
    look.numericLabel = QStringLiteral("Sayısal / PIN Klavye");
    look.letterLabel = QStringLiteral("Harfli / Q Klavye");
    look.text = t.entryTab;
    look.otherText = t.slate500;
    look.stripFill = t.slate200;
    look.stripRadius = 12;
    look.stripPadding = 4;
    look.gap = 6;
    look.currentFill = Qt::white;
    look.currentShadow = true;
    look.tabRadius = 9;
    look.tabHeight = 40;
    return look;
}

} // namespace

// The animator's callback reports a changed panel size, and panelSize then reads the animated
// width. An empty onSubmitted is allowed, since submit checks it before calling.
KioskInputDialog::KioskInputDialog(KeypadMode mode, std::function<void(QString)> onSubmitted)
    : m_mode(mode)
    , m_onSubmitted(std::move(onSubmitted))
    , m_width([this](int) { panelSizeChanged(); }) {
    setObjectName(QStringLiteral("kioskInputDialog"));
    const TouchTheme& t = AppTheme::touch();
    // Whoever awaits the dialog hears "no value" if it goes away without a submission.
    connect(this, &OverlayDialog::closed, this,
            [completion = m_completion]() mutable { completion.complete(std::nullopt); });

    QScrollArea* scroll = fillWithScrollArea(this);
    scroll->setObjectName(QStringLiteral("kioskInputScroll"));

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    QLabel* title = styledLabel(QStringLiteral("Manuel Ürün / Barkod Girişi"), t.entryTitle, m_content);
    title->setObjectName(QStringLiteral("kioskInputTitle"));
    header->addWidget(title, 1);
    auto* close =
        new IconButton(IconButton::Look{icons::close, Qt::white, t.entryCloseRed, 40, 22}, m_content);
    close->setObjectName(QStringLiteral("kioskInputClose"));
    // Closing here skips onSubmitted; only the completion hears of it, with no value.
    connect(close, &IconButton::clicked, this, [this] { finishWith(std::nullopt); });
    header->addWidget(close);
    column->addLayout(header);

    column->addSpacing(12);
    m_tabs = new KeypadModeTabs(tabsLook(), mode, m_content);
    connect(m_tabs, &KeypadModeTabs::modeSelected, this, &KioskInputDialog::setMode);
    column->addWidget(m_tabs);

    column->addSpacing(14);
    m_field = new CustomKeypadTextField(CustomKeypadTextField::Options{QStringLiteral("Barkod giriniz")},
                                        m_content);
    m_field->setObjectName(QStringLiteral("kioskInputField"));
    m_clear = new IconButton(IconButton::Look{icons::cancel, t.slate400, Qt::transparent, 44, 28});
    m_clear->setObjectName(QStringLiteral("kioskInputClear"));
    m_field->setTrailing(m_clear);
    // The field starts empty and textChanged fires only on a change, so the button's first state
    // has to be set by hand.
    m_clear->setVisible(false);
    connect(m_clear, &IconButton::clicked, this, &KioskInputDialog::clear);
    connect(m_field->editor(), &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    // Enter typed on a hardware keyboard submits what the field shows, as the keypad's own key does.
    connect(m_field->editor(), &QLineEdit::returnPressed, this, &KioskInputDialog::submit);
    column->addWidget(m_field);

    column->addSpacing(14);
    m_keyboard = new ModeKeyboard(*this, mode, kKeypadHeight, m_content);
    column->addWidget(m_keyboard);
    column->addStretch();
    scroll->setWidget(m_content);
}

KioskInputDialog* KioskInputDialog::open(QWidget* context, KeypadMode mode,
                                         std::function<void(QString)> onSubmitted) {
    auto* dialog = new KioskInputDialog(mode, std::move(onSubmitted));
    // Sets the starting width without an animation, so currentWidth() is already right before the
    // first change of mode.
    dialog->m_width.jumpTo(widthFor(mode, context->window()->width()));
    // The base class must be named: the static open of this class hides the inherited one.
    dialog->OverlayDialog::open(context);
    return dialog;
}

QCoro::Task<KioskInputDialog::Result> KioskInputDialog::show(QWidget* context, KeypadMode mode,
                                                             std::function<void(QString)> onSubmitted) {
    // The completion is copied into the coroutine, so the wait does not depend on the dialog
    // object still existing when the result arrives.
    const DialogCompletion<Result> completion = open(context, mode, std::move(onSubmitted))->completion();
    co_return co_await completion;
}

// In an 800 px window the numeric panel is 400 wide and the letter panel 680. In a 1280 px window
// the results 640 and 1088 are cut to 520 and 820.
int KioskInputDialog::widthFor(KeypadMode mode, int windowWidth) {
    if (mode == KeypadMode::numeric) {
        return qBound(380, windowWidth / 2, 520);
    }
    return qBound(420, qRound(windowWidth * 0.85), 820);
}

QSize KioskInputDialog::panelSize(QSize window) const {
    // During an animation the panel follows the moving width. At rest the width is worked out
    // again from the window, so a resized window takes effect without touching the animator. The
    // height is then asked for at that same width.
    const int width = m_width.isRunning() ? m_width.current() : widthFor(m_mode, window.width());
    return {width, heightFor(m_content, width)};
}

QString KioskInputDialog::text() const {
    return m_field->editor()->text();
}

void KioskInputDialog::append(const QString& text) {
    QLineEdit* editor = m_field->editor();
    // Keys always add at the end, wherever the hardware keyboard left the cursor: a value without a cursor.
    setValue(*editor, insertText(TextEditValue{editor->text()}, text));
}

void KioskInputDialog::backspace() {
    QLineEdit* editor = m_field->editor();
    // As in append, the value is built from the text alone, so the hardware cursor's position
    // plays no part.
    setValue(*editor, deleteText(TextEditValue{editor->text()}));
}

void KioskInputDialog::clear() {
    m_field->editor()->clear();
}

void KioskInputDialog::submit() {
    QString submitted;
    // The callback captures a local by reference, so it has to run before submitEntry returns. It
    // keeps the value that submitEntry passed on, which may differ from the raw field text, for
    // the completion. When nothing was sent, the dialog stays open.
    const bool sent = submitEntry(
        this, text(),
        [this, &submitted](QString value) {
            submitted = value;
            if (m_onSubmitted) {
                m_onSubmitted(value);
            }
        },
        QStringLiteral("Lütfen bir değer giriniz."));
    if (sent) {
        finishWith(submitted);
    }
}

void KioskInputDialog::setMode(KeypadMode mode) {
    if (mode == m_mode) {
        return;
    }
    const int windowWidth = window()->width();
    // This must come before m_mode changes, as the old mode gives the width now on screen. A
    // switch in the middle of an animation starts from the current width; at rest the width is
    // recomputed, because the window may have been resized since the last one.
    m_width.jumpTo(m_width.isRunning() ? m_width.current() : widthFor(m_mode, windowWidth));
    m_mode = mode;
    m_tabs->setMode(mode);
    m_keyboard->setMode(mode);
    // The animation starts before panelSizeChanged, so panelSize finds it running and uses the
    // moving width. The other way round, the panel would jump to its final width first.
    m_width.animateTo(widthFor(mode, windowWidth));
    panelSizeChanged(); // the new keyboard's height, at once
    // Hardware typing continues in the field after a tab was touched.
    m_field->editor()->setFocus(Qt::OtherFocusReason);
}

void KioskInputDialog::finishWith(Result result) {
    // The result goes out before close(), because the closed signal completes with no value; in
    // the other order a submitted text could be lost.
    m_completion.complete(std::move(result));
    close();
}

void KioskInputDialog::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(path, AppTheme::touch().entryBackground);
}

} // namespace tavrin
