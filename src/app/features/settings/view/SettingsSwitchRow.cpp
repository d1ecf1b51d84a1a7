/*
 * Shows a title beside a switch and turns a touch on either into one toggleRequested signal. The
 * row does not move the switch itself: the owner decides and calls setOn, so a refused request
 * leaves the old position showing.
 */
#include "app/features/settings/view/SettingsSwitchRow.h"

#include "app/features/settings/view/SettingsStyle.h"
#include "app/features/settings/view/ToggleSwitch.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

namespace tavrin {

SettingsSwitchRow::SettingsSwitchRow(const QString& title, QColor activeColor, const QString& objectName,
                                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setMinimumHeight(56);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    m_title = styledLabel(title, SettingsStyle::rowTitleStyle(), this);
    m_title->setObjectName(objectName + QStringLiteral("Title"));
    m_title->setWordWrap(true);
    row->addWidget(m_title, 1);
    m_switch = new ToggleSwitch(std::move(activeColor), this);
    m_switch->setObjectName(objectName + QStringLiteral("Switch"));
    connect(m_switch, &ToggleSwitch::toggleRequested, this, &SettingsSwitchRow::toggleRequested);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
}

bool SettingsSwitchRow::isOn() const {
    return m_switch->isOn();
}

void SettingsSwitchRow::setOn(bool on) {
    m_switch->setOn(on);
}

// Accepting the press makes this row the receiver of the matching release and keeps the press from
// reaching the parent.
void SettingsSwitchRow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void SettingsSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // A finger that slides off the row before lifting asks for nothing. Otherwise the opposite of
    // the position shown is requested.
    if (rect().contains(event->position().toPoint())) {
        emit toggleRequested(!isOn());
    }
}

} // namespace tavrin
