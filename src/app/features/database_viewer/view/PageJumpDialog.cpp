/*
 * Asks for a page number on a keypad dialog and turns the answer into a page index. ask() wires
 * the dialog's keys to the entry and then waits on a completion that the submit key, the close
 * button, a touch outside and the dialog's own closing can fulfil. The entry comes back as raw
 * text, unchecked, so the caller passes it to pageIndexFrom() together with the page count that
 * holds by then.
 */
#include "app/features/database_viewer/view/PageJumpDialog.h"

#include "app/widgets/dialogs/CustomKeyboardDialog.h"
#include "app/widgets/keypad/CustomKeypadTextField.h"
#include "app/widgets/overlay/DialogCompletion.h"
#include "app/widgets/text/TextEditing.h"

#include <QLineEdit>
#include <QPointer>
#include <algorithm>

namespace tavrin {

QCoro::Task<PageJumpDialog::Answer> PageJumpDialog::ask(QWidget* context, qint64 currentPage,
                                                        qint64 totalPages) {
    DialogCompletion<Answer> completion;
    auto* field = new CustomKeypadTextField(CustomKeypadTextField::Options{QStringLiteral("Sayfa No"), true});
    field->setObjectName(QStringLiteral("pageJumpField"));
    QLineEdit* entry = field->editor();
    // Pages count from 0 inside and from 1 on screen: page index 4 opens as "5", and pressing 2
    // then makes it "52".
    entry->setText(QString::number(currentPage + 1));
    // Set once the dialog exists; the key actions only run while it is open.
    auto dialogHolder = std::make_shared<QPointer<CustomKeyboardDialog>>();
    // The answer is completed before the close, since closing runs the closed handler below, which
    // completes with none. In the other order a submitted number would be lost.
    auto finish = [completion, dialogHolder](Answer answer) mutable {
        completion.complete(std::move(answer));
        if (*dialogHolder) {
            (*dialogHolder)->close();
        }
    };

    CustomKeyboardDialog::Content content;
    content.title = QStringLiteral("Sayfa Numarası");
    content.subtitle = QStringLiteral("Toplam %1 sayfa (1 - %1)").arg(totalPages);
    content.textField = field;
    content.onClose = [finish]() mutable {
        finish(std::nullopt);
    };
    content.keys.onKeyPressed = [entry](QString key) {
        entry->setText(afterKey(entry->text(), key));
    };
    content.keys.onBackspace = [entry] {
        // Always from the end (a value without a cursor): the entry is read-only, so its cursor means nothing
        // to the user.
        entry->setText(deleteText(TextEditValue{entry->text()}).text);
    };
    content.keys.onClear = [entry] {
        entry->clear();
    };
    content.keys.onSubmit = [finish, entry]() mutable {
        finish(entry->text());
    };

    auto* dialog = new CustomKeyboardDialog(std::move(content));
    dialog->setObjectName(QStringLiteral("pageJumpDialog"));
    *dialogHolder = dialog;
    QObject::connect(dialog, &OverlayDialog::barrierTapped, dialog,
                     [finish]() mutable { finish(std::nullopt); });
    // Torn down with its window: the waiter still hears "no answer".
    QObject::connect(dialog, &OverlayDialog::closed,
                     [completion]() mutable { completion.complete(std::nullopt); });
    dialog->open(context);
    co_return co_await completion;
}

QString PageJumpDialog::afterKey(QString entry, const QString& key) {
    const bool hasDigit = std::any_of(key.begin(), key.end(), [](QChar c) { return c.isDigit(); });
    return hasDigit ? entry + key : entry;
}

// With 12 pages, "12" gives index 11, while "0" and "13" give none. A number too long for 64 bits
// fails the conversion and also gives none.
std::optional<qint64> PageJumpDialog::pageIndexFrom(const Answer& answer, qint64 totalPages) {
    if (!answer.has_value() || answer->isEmpty()) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 number = answer->toLongLong(&ok, 10);
    if (!ok || number < 1 || number > totalPages) {
        return std::nullopt;
    }
    return number - 1;
}

} // namespace tavrin
