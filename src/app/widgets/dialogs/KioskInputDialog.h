#pragma once

#include "app/widgets/keypad/KeyEntryTarget.h"
#include "app/widgets/keypad/KeypadMode.h"
#include "app/widgets/overlay/DialogCompletion.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/overlay/WidthAnimator.h"

#include <QCoroTask>
#include <functional>
#include <optional>

namespace tavrin {

class CustomKeypadTextField;
class IconButton;
class KeypadModeTabs;
class ModeKeyboard;

// The manual entry dialog: a customer types a barcode on the numeric keypad or the letter keyboard and
// submits it. A touch beside the dialog does nothing; the close button ends it without a value.
class KioskInputDialog final : public OverlayDialog, public KeyEntryTarget {
    Q_OBJECT
public:
    using Result = std::optional<QString>;

    // Opens the dialog over the window of `context`. Completes with the submitted (trimmed) text after
    // `onSubmitted` has run with it, or with no value when the close button ends the dialog.
    static QCoro::Task<Result> show(QWidget* context, KeypadMode mode,
                                    std::function<void(QString)> onSubmitted);
    // The same without waiting: the open dialog, whose completion() can be awaited later.
    static KioskInputDialog* open(QWidget* context, KeypadMode mode,
                                  std::function<void(QString)> onSubmitted);

    void append(const QString& text) override;
    void backspace() override;
    void clear() override;
    void submit() override;
    void setMode(KeypadMode mode);

    KeypadMode mode() const { return m_mode; }
    QString text() const;
    CustomKeypadTextField* textField() const { return m_field; }
    IconButton* clearButton() const { return m_clear; }
    ModeKeyboard* keyboard() const { return m_keyboard; }
    const DialogCompletion<Result>& completion() const { return m_completion; }

    // The panel width for a mode in a window of the given width (numeric 380…520, letters 420…820).
    static int widthFor(KeypadMode mode, int windowWidth);
    int currentWidth() const { return m_width.current(); }

    QSize panelSize(QSize window) const override;
    // Its field takes hardware typing, and Enter there submits; a scan closes the dialog instead.
    HardwareScan hardwareScan() const override { return HardwareScan::closesDialogAtScannerPace; }

    static constexpr int kKeypadHeight = 380;
    static constexpr int kRadius = 20;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KioskInputDialog(KeypadMode mode, std::function<void(QString)> onSubmitted);
    void finishWith(Result result);

    KeypadMode m_mode;
    std::function<void(QString)> m_onSubmitted;
    DialogCompletion<Result> m_completion;
    WidthAnimator m_width;
    QWidget* m_content = nullptr;
    KeypadModeTabs* m_tabs = nullptr;
    CustomKeypadTextField* m_field = nullptr;
    IconButton* m_clear = nullptr;
    ModeKeyboard* m_keyboard = nullptr;
};

} // namespace tavrin
