/*
 * Shows a spinner and a status text while a reset runs elsewhere; the dialog does none of that
 * work. Its cancel button only emits cancelRequested() and leaves the dialog open, so closing it
 * is up to the code that opened it.
 */
#include "app/features/settings/view/ResetProgressDialog.h"

#include "app/features/scanner/view/widgets/LoadingSpinner.h"
#include "app/features/settings/view/ConfirmationDialog.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/Card.h"
#include "app/widgets/text/StyledLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavrin {

ResetProgressDialog::ResetProgressDialog() {
    setObjectName(QStringLiteral("resetProgressDialog"));
    const TouchTheme& t = AppTheme::touch();
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    auto* card = new Card(AppTheme::lightTheme().dialog, this);
    fill->addWidget(card);

    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 20);
    column->setSpacing(12);
    auto* row = new QHBoxLayout;
    row->setSpacing(20);
    column->addLayout(row);
    auto* spinner = new LoadingSpinner(40, 4, t.notice.errorAlt, card);
    spinner->setObjectName(QStringLiteral("resetProgressSpinner"));
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    QLabel* text = styledLabel(QStringLiteral("Kullanıcı ve veriler sıfırlanıyor..."),
                               TextStyle{18, QFont::DemiBold, t.slate800}, card);
    text->setObjectName(QStringLiteral("resetProgressText"));
    row->addWidget(text, 1, Qt::AlignVCenter);

    // Borrowing the confirmation dialog's plain button keeps the declining action alike in both
    // cards.
    m_cancel =
        ConfirmationDialog::plainButton(QStringLiteral("İptal"), QStringLiteral("resetProgressCancel"), card);
    column->addWidget(m_cancel, 0, Qt::AlignRight);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Disabled before the signal goes out, so a second tap cannot send another request while
        // the first is being handled.
        m_cancel->setEnabled(false);
        emit cancelRequested();
    });
}

ResetProgressDialog* ResetProgressDialog::open(QWidget* context) {
    auto* dialog = new ResetProgressDialog;
    // Without the qualifier this would name the static open() with the same parameter, which would
    // call itself and create dialogs without end.
    dialog->OverlayDialog::open(context);
    return dialog;
}

} // namespace tavrin
