#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tavrin {

// An on/off switch whose position belongs to its owner: a touch only asks for the other position
// (`toggleRequested`), and the owner shows what it decided with `setOn`. So a switch whose change needs a
// confirmation (an access code) stays where it was when the confirmation fails.
class ToggleSwitch final : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QColor activeColor, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    QSize sizeHint() const override { return {kWidth, kHeight}; }

    static constexpr int kWidth = 56;
    static constexpr int kHeight = 32;

signals:
    void toggleRequested(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_active;
    bool m_on = false;
};

} // namespace tavrin
