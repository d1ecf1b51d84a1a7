#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace tavrin {

// The page jump of the table browser: the numeric keypad dialog "Sayfa Numarası" with a read-only entry that
// starts at the current page number (counted from 1), so digits typed at once are appended to it.
class PageJumpDialog {
public:
    using Answer = std::optional<QString>;

    // Opens the dialog over the window of `context`; completes with the entry on "✓", with none on the
    // close button or a touch beside the dialog.
    static QCoro::Task<Answer> ask(QWidget* context, qint64 currentPage, qint64 totalPages);

    // The entry after a keypad key: a key with a digit is appended, anything else (".") leaves it.
    static QString afterKey(QString entry, const QString& key);
    // The page (0-based) that an answer asks for: none when it is absent, empty, not a whole decimal
    // number, or outside 1 to `totalPages`.
    static std::optional<qint64> pageIndexFrom(const Answer& answer, qint64 totalPages);
};

} // namespace tavrin
