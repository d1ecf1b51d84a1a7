/*
 * Builds a question card from a Content value and reports the answer through m_completion. Both
 * buttons and a tap on the barrier go through finishWith(), which completes first and closes
 * second; closing by another route completes with false. Callers either open() the dialog and use
 * its completion, or await ask(), which wraps the same steps in a coroutine.
 */
#include "app/features/settings/view/ConfirmationDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/Card.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

namespace {

constexpr int kPadding = 24;

QPushButton* actionButton(const QString& text, const QString& name, const QString& style, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(48);
    button->setCursor(Qt::PointingHandCursor);
    // The style's colour is left empty because only its font is used here; the text colour comes
    // from the style sheet.
    button->setFont(TextStyle{17, QFont::DemiBold, {}}.font());
    button->setStyleSheet(style);
    return button;
}

} // namespace

ConfirmationDialog::ConfirmationDialog(Content content) {
    setObjectName(content.name);
    const ThemeData theme = AppTheme::lightTheme();
    const TouchTheme& t = AppTheme::touch();
    // Covers a close that did not come through finishWith(). The handler holds its own copy of the
    // completion, and the lambda is mutable because complete() is called on that captured copy.
    connect(this, &OverlayDialog::closed, this,
            [completion = m_completion]() mutable { completion.complete(false); });
    connect(this, &OverlayDialog::barrierTapped, this, [this] { finishWith(false); });

    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    m_content = new Card(theme.dialog, this);
    fill->addWidget(m_content);

    auto* column = new QVBoxLayout(m_content);
    // The bottom margin is 24 - 4 = 20, slightly tighter than the other sides.
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding - 4);
    column->setSpacing(16);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    // Without an icon nothing is added to the row, so the title starts at the card's left padding
    // with no gap before it.
    if (content.titleIcon) {
        QLabel* icon = MaterialIcon::label(*content.titleIcon, 30, t.notice.errorAlt, m_content);
        icon->setObjectName(content.name + QStringLiteral("Icon"));
        titleRow->addWidget(icon, 0, Qt::AlignVCenter);
    }
    QLabel* title = styledLabel(content.title, TextStyle{22, QFont::Bold, content.titleColor}, m_content);
    // Child names derive from the dialog's: a name of "wipe" gives "wipeTitle", "wipeMessage" and
    // "wipeCancel".
    title->setObjectName(content.name + QStringLiteral("Title"));
    title->setWordWrap(true);
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    QLabel* message = styledLabel(content.message, TextStyle{17, QFont::Normal, t.slate800}, m_content);
    message->setObjectName(content.name + QStringLiteral("Message"));
    message->setWordWrap(true);
    column->addWidget(message);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch();
    m_cancel = plainButton(content.cancelText, content.name + QStringLiteral("Cancel"), m_content);
    m_confirm = actionButton(content.confirmText, content.name + QStringLiteral("Confirm"),
                             QStringLiteral("QPushButton { background: %1; color: white;"
                                            " padding: 10px 22px; border-radius: 12px; }")
                                 .arg(t.notice.errorAlt.name()),
                             m_content);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, [this] { finishWith(false); });
    connect(m_confirm, &QPushButton::clicked, this, [this] { finishWith(true); });
}

QPushButton* ConfirmationDialog::plainButton(const QString& text, const QString& objectName,
                                             QWidget* parent) {
    return actionButton(text, objectName,
                        QStringLiteral("QPushButton { background: transparent; color: %1;"
                                       " padding: 10px 18px; border-radius: 12px; }")
                            .arg(AppTheme::lightTheme().colors.primary.name()),
                        parent);
}

ConfirmationDialog* ConfirmationDialog::open(QWidget* context, Content content) {
    auto* dialog = new ConfirmationDialog(std::move(content));
    // The qualified call is needed because the static open() of this class hides the inherited
    // one.
    dialog->OverlayDialog::open(context);
    return dialog;
}

QCoro::Task<bool> ConfirmationDialog::ask(QWidget* context, Content content) {
    // The completion is copied out of the dialog before the coroutine suspends, so awaiting it
    // needs neither the dialog nor `context` to still exist when it resumes.
    const DialogCompletion<bool> completion = open(context, std::move(content))->completion();
    co_return co_await completion;
}

QSize ConfirmationDialog::panelSize(QSize window) const {
    const QMargins margins = insets();
    // Wrapped text makes the height depend on the width, so the width is settled first. With side
    // insets of 20 each, a 400 wide window gives 360, and a 1280 wide one is capped at 560.
    const int width = qMin(kMaxWidth, window.width() - margins.left() - margins.right());
    return {width, heightFor(this, width)};
}

void ConfirmationDialog::finishWith(bool answer) {
    // The answer has to go in before close(): the closed handler completes with false, so in the
    // reverse order a confirmed question could be answered no.
    m_completion.complete(answer);
    close();
}

} // namespace tavrin
