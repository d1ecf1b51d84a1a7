#include "app/features/settings/view/TerminalResetFlow.h"

#include "app/features/settings/view/ConfirmationDialog.h"
#include "app/features/settings/view/ResetProgressDialog.h"
#include "app/theme/AppTheme.h"
#include "app/widgets/MaterialIcon.h"
#include "app/widgets/overlay/OverlayDialog.h"
#include "app/widgets/snackbar/CustomTopSnackbar.h"
#include "core/features/auth/AuthCubit.h"
#include "core/services/CallCancellation.h"

#include <exception>

namespace tavrin {

namespace {

ConfirmationDialog::Content resetQuestion() {
    return {QStringLiteral("resetConfirmDialog"),
            QStringLiteral("Kullanıcıyı & Verileri Sıfırla"),
            AppTheme::touch().slate900,
            icons::warningAmber,
            QStringLiteral("Kullanıcıyı ve cihaz verilerini sıfırlamak istediğinize emin misiniz?\n\n"
                           "Bu işlem geri alınamaz:\n"
                           "• Sunucu tarafındaki kullanıcı oturumu sıfırlanır (resetUser).\n"
                           "• Cihazdaki SQLite veritabanı tabloları tamamen temizlenir.\n"
                           "• Önbellek silinir ve ilk kurulum ekranına dönülür."),
            QStringLiteral("İptal"),
            QStringLiteral("Sıfırla")};
}

// Says what failed: a server that could not be reached, or one that answered and refused.
ConfirmationDialog::Content localResetOffer(const ResetOutcome& outcome) {
    const QString question = QStringLiteral("Yine de bu cihazdaki yerel SQLite tablolarını ve kullanıcı "
                                            "verilerini sıfırlamak istiyor musunuz?");
    return {QStringLiteral("serverUnreachableDialog"),
            outcome.serverAnswered ? QStringLiteral("Sunucu Sıfırlamayı Reddetti")
                                   : QStringLiteral("Sunucuya Bağlanılamadı"),
            AppTheme::touch().notice.errorAlt,
            std::nullopt,
            outcome.serverAnswered ? outcome.message + QStringLiteral("\n\n") + question
                                   : QStringLiteral("Sunucu sıfırlama servisine ulaşılamadı. ") + question,
            QStringLiteral("Vazgeç"),
            QStringLiteral("Evet, Yerel Olarak Sıfırla")};
}

// The reset as an outcome in every case: an exception becomes a failure of the local part, so the progress
// card is always closed and the operator always hears of it.
QCoro::Task<ResetOutcome> reset(AuthCubit& auth, bool forceLocal,
                                const CallCancellation* serverStep = nullptr) {
    ResetOutcome outcome;
    try {
        auto resetting = auth.resetTerminal(forceLocal, serverStep);
        outcome = co_await resetting;
    } catch (const std::exception& error) {
        outcome.failure = ResetOutcome::Failure::database;
        outcome.message = QStringLiteral("Sıfırlama tamamlanamadı: ") + QString::fromUtf8(error.what());
    }
    co_return outcome;
}

void showFailure(QWidget* context, const ResetOutcome& outcome) {
    CustomTopSnackbar::show(context, AppTheme::touch().notice.errorAlt, outcome.message, icons::errorOutline);
}

// The terminal is wiped and signed out: the settings dialog goes, the notice stays over the sign-in screen.
void finish(OverlayDialog& settingsDialog, QColor color, QString message) {
    QWidget* window = settingsDialog.window();
    settingsDialog.close();
    CustomTopSnackbar::show(window, std::move(color), std::move(message), icons::checkCircleOutline);
}

} // namespace

QCoro::Task<void> TerminalResetFlow::run(QPointer<OverlayDialog> settingsDialog, AuthCubit& auth) {
    if (!isStillOpen(settingsDialog)) {
        co_return;
    }
    auto asking = ConfirmationDialog::ask(settingsDialog, resetQuestion());
    const bool confirmed = co_await asking;
    if (!confirmed || !isStillOpen(settingsDialog)) {
        co_return;
    }

    QPointer<ResetProgressDialog> progress = ResetProgressDialog::open(settingsDialog);
    // "İptal" ends the wait for the server at once; the flow goes on as if the server could not be reached.
    CallCancellation serverStep;
    QObject::connect(progress, &ResetProgressDialog::cancelRequested, &serverStep, &CallCancellation::cancel);
    auto resetting = reset(auth, false, &serverStep);
    const ResetOutcome outcome = co_await resetting;
    // The card cannot be closed by hand, so it goes whatever happened to the settings dialog meanwhile.
    if (progress) {
        progress->close();
    }
    if (!isStillOpen(settingsDialog)) {
        co_return;
    }
    if (outcome.wiped()) {
        finish(*settingsDialog, AppTheme::touch().notice.success,
               QStringLiteral("Kullanıcı ve tüm veriler başarıyla sıfırlandı."));
        co_return;
    }
    if (outcome.failure != ResetOutcome::Failure::server) {
        // The server has reset the user; only this terminal's part failed, which a local reset cannot mend.
        showFailure(settingsDialog, outcome);
        co_return;
    }

    auto offering = ConfirmationDialog::ask(settingsDialog, localResetOffer(outcome));
    const bool wipeLocally = co_await offering;
    if (!wipeLocally || !isStillOpen(settingsDialog)) {
        co_return;
    }
    auto wiping = reset(auth, true);
    const ResetOutcome local = co_await wiping;
    if (!isStillOpen(settingsDialog)) {
        co_return;
    }
    if (!local.wiped()) {
        showFailure(settingsDialog, local);
        co_return;
    }
    finish(*settingsDialog, AppTheme::touch().notice.warningDeep,
           QStringLiteral("Yerel tablolar ve veriler temizlendi."));
}

} // namespace tavrin
