#pragma once

#include "app/widgets/overlay/OverlayDialog.h"

class QComboBox;
class QPushButton;

namespace tavrin {

class AuthCubit;
class AuthState;

// The company and branch choice after a sign-in that offers several. It always shows the sign-in holder's
// current snapshot, so a company chosen here brings its own branches into the same dialog. A touch beside it
// does nothing; "İptal" only closes it, "Tamamla ve Başlat" closes it and confirms the choice.
class BranchSelectionDialog final : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the dialog over the window of `context`; the overlay owns it.
    static BranchSelectionDialog* open(QWidget* context, AuthCubit& cubit);

    QComboBox* companyList() const { return m_companies; }
    QComboBox* branchList() const { return m_branches; }

    QSize panelSize(QSize window) const override;

    static constexpr int kWidth = 380;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit BranchSelectionDialog(AuthCubit& cubit);
    void showState(const AuthState& state);

    AuthCubit& m_cubit;
    QWidget* m_content = nullptr;
    QComboBox* m_companies = nullptr;
    QComboBox* m_branches = nullptr;
};

} // namespace tavrin
