#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tavrin {

// The submit step of every barcode entry: trims spaces from both ends and hands a non-empty text to
// `onSubmitted`; an empty one shows `emptyMessage` as an orange notice instead. Returns whether it submitted.
bool submitEntry(QWidget* context, const QString& text, const std::function<void(QString)>& onSubmitted,
                 const QString& emptyMessage);

} // namespace tavrin
