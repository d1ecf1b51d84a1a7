#pragma once

#include "core/features/auth/AuthState.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace tavrin {

// What the sign-in screen shows while the first full download runs: the chosen company and branch, a
// progress bar and the latest progress text. It redraws from the snapshot it is given.
class SetupProgressView final : public QWidget {
    Q_OBJECT
public:
    explicit SetupProgressView(QWidget* parent = nullptr);

    void showState(const AuthState& state);

    QProgressBar* progressBar() const { return m_bar; }

    static constexpr int kMaxWidth = 460; // the card's width
    // The bar's resolution when it has a value.
    static constexpr int kSteps = 1000;

private:
    void elideCompanyLine();

    QLabel* m_company = nullptr;
    QString m_companyText;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace tavrin
