/*
 * Builds the headings, wrapping text lines and dividers of the settings dialog from shared text
 * styles, naming each label so that it can be looked up.
 */
#include "app/features/settings/view/SettingsStyle.h"

#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/widgets/text/StyledLabel.h"

#include <QLabel>

namespace tavrin {

QLabel* SettingsStyle::heading(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = styledLabel(text, headingStyle(), parent);
    label->setObjectName(objectName);
    return label;
}

QLabel* SettingsStyle::bodyLine(const QString& text, const QString& objectName, QWidget* parent) {
    QLabel* label = styledLabel(text, bodyStyle(), parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QWidget* SettingsStyle::divider(QWidget* parent) {
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    // A plain QWidget paints no background of its own; with this flag it is filled with the
    // palette's Window colour, which is therefore the role set below.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, AppTheme::palette().slate200);
    line->setPalette(palette);
    return line;
}

} // namespace tavrin
