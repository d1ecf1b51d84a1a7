/*
 * Lays out one checkable button per time-out choice and reports touches without acting on them. A
 * touch emits chipTouched and leaves m_selected alone; the owner answers with setSelected, which
 * stores the value and restyles all chips. The seconds stored as a property on the chip link a
 * button to its value, both for lookup and for styling.
 */
#include "app/features/settings/view/TimeoutChips.h"

#include "app/features/scanner/view/widgets/FlowLayout.h"
#include "app/features/scanner/view/widgets/ScannerStyle.h"
#include "app/features/settings/view/SettingsStyle.h"

#include <QPushButton>

namespace tavrin {

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Its order is the order of the chips.
const QList<TimeoutChips::Choice>& TimeoutChips::choices() {
    static const QList<Choice> list{{0, QStringLiteral("Süresiz")},
                                    {8, QStringLiteral("8 sn (Önerilen)")},
                                    {15, QStringLiteral("15 sn")},
                                    {30, QStringLiteral("30 sn")},
                                    {60, QStringLiteral("60 sn")}};
    return list;
}

QString TimeoutChips::chipName(int seconds) {
    return QStringLiteral("timeoutChip_%1").arg(seconds);
}

TimeoutChips::TimeoutChips(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("timeoutChips"));
    auto* flow = new FlowLayout(10, 10, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const Choice& choice : choices()) {
        auto* chip = new QPushButton(choice.label, this);
        chip->setObjectName(chipName(choice.seconds));
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setMinimumHeight(44);
        // Checked is the chip's shown state; the owner's setSelected always has the last word.
        chip->setCheckable(true);
        chip->setProperty("seconds", choice.seconds);
        const int seconds = choice.seconds;
        // Qt flips a checkable button before it emits clicked, so the chip's checked state can
        // differ from m_selected until the next restyle.
        connect(chip, &QPushButton::clicked, this, [this, seconds] { emit chipTouched(seconds); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    // Nothing is selected yet, so this gives the chips their plain look until setSelected is
    // called.
    restyle();
}

QPushButton* TimeoutChips::chip(int seconds) const {
    for (QPushButton* chip : m_chips) {
        if (chip->property("seconds").toInt() == seconds) {
            return chip;
        }
    }
    return nullptr;
}

void TimeoutChips::setSelected(int seconds) {
    // A value without a chip clears the selection: 15 selects its chip, while 20 finds none and
    // leaves m_selected empty.
    const bool known = chip(seconds) != nullptr;
    m_selected = known ? std::optional<int>(seconds) : std::nullopt;
    restyle();
}

void TimeoutChips::restyle() {
    for (QPushButton* chip : m_chips) {
        // An empty optional equals no number, so having no selection is not mistaken for the
        // choice of 0 seconds.
        const bool on = m_selected == chip->property("seconds").toInt();
        // This also undoes the flip made by a touch, and setChecked does not emit clicked, so no
        // new touch is reported.
        chip->setChecked(on);
        chip->setStyleSheet(
            QStringLiteral(
                "QPushButton { background: %1; color: %2; border: 1px solid %3; border-radius: 22px;"
                " padding: 8px 18px; font-size: 15px; font-weight: %4; }")
                .arg(ScannerStyle::css(on ? AppTheme::palette().accent : AppTheme::palette().slate100),
                     ScannerStyle::css(on ? QColor(Qt::white) : AppTheme::palette().slate700),
                     ScannerStyle::css(on ? AppTheme::palette().accent : AppTheme::palette().slate200),
                     on ? QStringLiteral("700") : QStringLiteral("500")));
    }
}

} // namespace tavrin
