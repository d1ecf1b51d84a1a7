/*
 * Checks entered text before passing it on; text made only of whitespace, tabs and newlines
 * included, counts as empty and never reaches the callback.
 */
#include "app/widgets/keypad/SubmitEntry.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"

namespace tavrin {

bool submitEntry(QWidget* context, const QString& text, const std::function<void(QString)>& onSubmitted,
                 const QString& emptyMessage) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        CustomTopSnackbar::show(context, AppTheme::touch().notice.warning, emptyMessage);
        return false;
    }
    // Without a callback the text still counts as submitted.
    if (onSubmitted) {
        onSubmitted(trimmed);
    }
    return true;
}

} // namespace tavrin
