#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

namespace tavrin {

class ToggleSwitch;

// A settings line: a title at the left and a switch at the right. The position is the owner's (see
// ToggleSwitch): a touch on the switch or anywhere on the row asks for the other position.
class SettingsSwitchRow final : public QWidget {
    Q_OBJECT
public:
    // The switch is named `objectName` + "Switch".
    SettingsSwitchRow(const QString& title, QColor activeColor, const QString& objectName,
                      QWidget* parent = nullptr);

    bool isOn() const;
    void setOn(bool on);
    ToggleSwitch* toggle() const { return m_switch; }
    QLabel* title() const { return m_title; }

signals:
    void toggleRequested(bool on);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLabel* m_title = nullptr;
    ToggleSwitch* m_switch = nullptr;
};

} // namespace tavrin
