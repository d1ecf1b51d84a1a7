#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLabel;

namespace tavrin {

class CacheManager;

// Who the terminal is signed in for: the stored company, branch and branch id, read from the preferences
// store at every refresh, with the product logo at the right (left out when it cannot be loaded).
class SettingsInfoCard final : public QWidget {
    Q_OBJECT
public:
    explicit SettingsInfoCard(CacheManager& cache, QWidget* parent = nullptr);

    void refresh();

    static QString firmaLine(const std::optional<QString>& firmaName);
    static QString subeLine(const std::optional<QString>& subeName, std::optional<qint64> subeId);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CacheManager& m_cache;
    QLabel* m_firma = nullptr;
    QLabel* m_sube = nullptr;
};

} // namespace tavrin
