#include "app/features/settings/view/ResetProgressDialog.h"

#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/Card.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tavrin {

ResetProgressDialog::ResetProgressDialog() {
    setObjectName(QStringLiteral("resetProgressDialog"));
    const TouchTheme& t = AppTheme::touch();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(AppTheme::lightTheme().dialog, this);
    fill->addWidget(card);

    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(28, 28, 28, 28);
    row->setSpacing(20);
    auto* spinner = new LoadingSpinner(40, 4, t.notice.errorAlt, card);
    spinner->setObjectName(QStringLiteral("resetProgressSpinner"));
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    QLabel* text = styledLabel(QStringLiteral("Kullanıcı ve veriler sıfırlanıyor..."),
                               TextStyle{18, QFont::DemiBold, t.slate800}, card);
    text->setObjectName(QStringLiteral("resetProgressText"));
    row->addWidget(text, 1, Qt::AlignVCenter);
}

ResetProgressDialog* ResetProgressDialog::open(QWidget* context) {
    auto* dialog = new ResetProgressDialog;
    dialog->OverlayDialog::open(context);
    return dialog;
}

} // namespace tavrin
