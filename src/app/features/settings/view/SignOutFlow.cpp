/*
 * Runs the sign-out as one coroutine that asks two questions in turn and acts after both were
 * answered with yes. The dialog behind it can disappear during either wait, so the QPointer is
 * tested again after each answer before anything uses it.
 */
#include "app/features/settings/view/SignOutFlow.h"

#include "app/features/settings/view/ConfirmationDialog.h"
#include "app/features/settings/view/TestModePinDialog.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "core/features/auth/AuthCubit.h"

namespace tavrin {

namespace {

const QString kTitle = QStringLiteral("Oturumu Kapat");

ConfirmationDialog::Content question() {
    return {QStringLiteral("signOutConfirmDialog"),
            kTitle,
            AppTheme::touch().slate900,
            icons::logout,
            QStringLiteral("Terminalin oturumunu kapatmak istediğinize emin misiniz?\n\n"
                           "Yeniden giriş yapılana kadar fiyat sorgulanamaz. Devam etmek için erişim kodu "
                           "istenecektir."),
            QStringLiteral("İptal"),
            kTitle};
}

} // namespace

// The auth reference is used after both waits, so its object must outlive the coroutine; the
// pointer and the code are kept in the coroutine's own frame.
QCoro::Task<void> SignOutFlow::run(QPointer<OverlayDialog> settingsDialog, AuthCubit& auth,
                                   QString accessCode) {
    if (!isStillOpen(settingsDialog)) {
        co_return;
    }
    auto asking = ConfirmationDialog::ask(settingsDialog, question());
    const bool confirmed = co_await asking;
    if (!confirmed || !isStillOpen(settingsDialog)) {
        co_return;
    }
    auto checking = TestModePinDialog::ask(settingsDialog, std::move(accessCode), kTitle);
    const bool granted = co_await checking;
    if (!granted || !isStillOpen(settingsDialog)) {
        co_return;
    }
    // No wait lies between the last check and this call, so the pointer is still valid here.
    settingsDialog->close();
    auth.logout(); // finishes by itself; the screen gate follows the unauthenticated state
}

} // namespace tavrin
