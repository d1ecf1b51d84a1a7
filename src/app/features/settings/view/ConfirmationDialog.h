#pragma once

#include "app/widgets/overlay/DialogCompletion.h"
#include "app/widgets/overlay/OverlayDialog.h"

#include <QCoroTask>
#include <optional>

class QPushButton;

namespace tavrin {

// A yes/no question before something that cannot be undone: a title (with an optional red icon), the text,
// a plain cancel button and a red confirm button. A touch beside it closes it without an answer, which
// counts as no.
class ConfirmationDialog final : public OverlayDialog {
    Q_OBJECT
public:
    struct Content {
        QString name; // objectName; the buttons are name + "Cancel" and name + "Confirm"
        QString title;
        QColor titleColor;
        std::optional<char16_t> titleIcon;
        QString message;
        QString cancelText;
        QString confirmText;
    };

    // Opens the dialog over the window of `context`; the overlay owns it.
    static ConfirmationDialog* open(QWidget* context, Content content);
    // Opens it and completes with true only for the confirm button.
    static QCoro::Task<bool> ask(QWidget* context, Content content);

    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* confirmButton() const { return m_confirm; }
    const DialogCompletion<bool>& completion() const { return m_completion; }

    QSize panelSize(QSize window) const override;

    // The plain button that declines (its cancel button), for other cards of the reset flow.
    static QPushButton* plainButton(const QString& text, const QString& objectName, QWidget* parent);

    static constexpr int kMaxWidth = 560;

private:
    explicit ConfirmationDialog(Content content);
    void finishWith(bool answer);

    DialogCompletion<bool> m_completion;
    QWidget* m_content = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_confirm = nullptr;
};

} // namespace tavrin
