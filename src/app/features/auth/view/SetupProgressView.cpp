/*
 * Draws the progress of the first download as a centred card with a company line, a bar and a
 * status text. The constructor builds the widgets once, and showState() then rewrites their
 * content from each snapshot it is given, keeping nothing from the one before. The full company
 * line is held beside the label, because elideCompanyLine() may put a shortened copy into the
 * label.
 */
#include "app/features/auth/view/SetupProgressView.h"

#include "app/features/auth/view/AuthViewParts.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/Card.h"
#include "app/widgets/text/StyledLabel.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

namespace tavrin {

namespace {

// Leaves 460 - 2 * 32 = 396 for the content, the width at which the company line is cut.
constexpr int kPadding = 32;

} // namespace

SetupProgressView::SetupProgressView(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("setupProgressView"));
    const ThemeData theme = AppTheme::lightTheme();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);

    auto* card = new Card(theme.card, this);
    card->setObjectName(QStringLiteral("setupCard"));
    card->setFixedWidth(kMaxWidth);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(14);

    column->addWidget(authLogoLabel(card));
    QLabel* title = styledLabel(QStringLiteral("İlk Kurulum Yapılıyor"), theme.text.titleLarge, card);
    title->setObjectName(QStringLiteral("setupTitle"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);

    m_company = styledLabel(QString(), TextStyle{16, QFont::DemiBold, theme.colors.primary}, card);
    m_company->setObjectName(QStringLiteral("setupCompany"));
    m_company->setAlignment(Qt::AlignCenter);
    column->addWidget(m_company);

    QLabel* explanation =
        styledLabel(QStringLiteral("Ürünler ve parametreler yerel veritabanına aktarılıyor.\n"
                                   "Lütfen kurulum tamamlanana kadar bekleyiniz."),
                    theme.text.bodyMedium, card);
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);
    column->addWidget(explanation);

    m_bar = new QProgressBar(card);
    m_bar->setObjectName(QStringLiteral("setupProgressBar"));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(10);
    // The corner radius is half the bar's height of 10, which makes the ends round.
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: 5px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 5px; }")
                             .arg(theme.neutralBorder.name(), theme.colors.primary.name()));
    column->addSpacing(6);
    column->addWidget(m_bar);

    m_status = styledLabel(QString(), theme.text.bodyMedium, card);
    m_status->setObjectName(QStringLiteral("setupStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    column->addWidget(m_status);

    outer->addStretch();
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch();
    // An empty snapshot gives the first content through the same path as later ones, so no label
    // waits unset. It must come last, after the bar and labels exist.
    showState(AuthState());
}

// A missing company, branch or name counts as an empty text.
void SetupProgressView::showState(const AuthState& state) {
    const QString company =
        state.selectedFirma() ? state.selectedFirma()->name().value_or(QString()) : QString();
    const QString branch =
        state.selectedSube() ? state.selectedSube()->label().value_or(QString()) : QString();
    // The separator goes in only with a branch: "A" and "B" give "A • B", while "A" alone stays
    // "A".
    m_companyText = branch.isEmpty() ? company : company + QStringLiteral(" • ") + branch;
    // When hidden, the line takes no room in the column, so no gap is left under the title.
    m_company->setVisible(!company.isEmpty() || !branch.isEmpty());
    elideCompanyLine();

    if (state.setupProgress() > 0) {
        m_bar->setRange(0, kSteps);
        // Rounded to the nearest of 1000 steps, after clamping to at most 1: 0.4567 gives 457, and
        // 1.2 gives 1000. Plain truncation could end one step low.
        m_bar->setValue(int(std::lround(qBound(0.0, state.setupProgress(), 1.0) * kSteps)));
    } else {
        // No report yet: a running bar without a value.
        m_bar->setRange(0, 0);
    }
    m_status->setText(
        state.setupProgressText().value_or(QStringLiteral("Lütfen bekleyiniz, veriler hazırlanıyor...")));
}

// The card's width is fixed, so the line is cut when the text changes and not on every resize. The
// tooltip keeps the full text.
void SetupProgressView::elideCompanyLine() {
    const int width = kMaxWidth - 2 * kPadding;
    m_company->setText(m_company->fontMetrics().elidedText(m_companyText, Qt::ElideRight, width));
    m_company->setToolTip(m_companyText);
}

} // namespace tavrin
