#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;

namespace tavrin {

class IconButton;
class OneLineLabel;

// The kiosk screen's header: logo, "DAROR ORO" with the company and branch, the clock, the test-mode badge
// (test mode only) and the settings gear. It draws what it is given; taps come out as signals.
class ScannerHeader final : public QWidget {
    Q_OBJECT
public:
    explicit ScannerHeader(QWidget* parent = nullptr);

    void setNames(const std::optional<QString>& firmaName, const std::optional<QString>& subeName);
    void setClockText(const QString& text);
    void setTestMode(bool on);

    QString clockText() const;
    // The names as given (the labels may show them cut short); the branch is empty while it is hidden.
    QString firmaText() const;
    QString subeText() const;

signals:
    void settingsTapped();
    void testModeBadgeTapped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildClockBox();

    OneLineLabel* m_firma = nullptr;
    OneLineLabel* m_sube = nullptr;
    QLabel* m_clock = nullptr;
    QPushButton* m_testBadge = nullptr;
    IconButton* m_settings = nullptr;
};

} // namespace tavrin
