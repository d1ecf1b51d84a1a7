#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QPushButton;

namespace tavrin {

// The product display time-out choices as chips in a wrapping row. The chip of the current value is filled;
// a value that is none of the choices selects nothing. Every touch, also on the selected chip, is reported.
class TimeoutChips final : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        int seconds;
        QString label;
    };
    static const QList<Choice>& choices();
    // The chip of a value is named "timeoutChip_" + seconds.
    static QString chipName(int seconds);

    explicit TimeoutChips(QWidget* parent = nullptr);

    void setSelected(int seconds);
    std::optional<int> selected() const { return m_selected; }
    QPushButton* chip(int seconds) const;

signals:
    void chipTouched(int seconds);

private:
    void restyle();

    QList<QPushButton*> m_chips;
    std::optional<int> m_selected;
};

} // namespace tavrin
