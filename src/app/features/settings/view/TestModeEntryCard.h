#pragma once

#include <QAbstractButton>
#include <QColor>

namespace tavrin {

// One entry that test mode adds to the settings dialog: a card tinted in the entry's colour with an icon,
// a title, an optional line under it and a forward arrow. The whole card is the button.
class TestModeEntryCard final : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        QColor color;
        char16_t icon = 0;
        QString title;
        QString line; // empty: none
    };

    explicit TestModeEntryCard(Look look, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look;
};

} // namespace tavrin
