/*
 * Lays out two lists and two buttons in a scroll area and keeps them in step with the AuthCubit. A
 * pick in a list goes to the cubit as the model at that index, and the state that comes back
 * refills both lists through showState(). The dialog stores no choice of its own, so list
 * positions must match the order of the vectors in the state. The cubit is held by reference and
 * has to outlive the dialog.
 */
#include "app/features/auth/view/BranchSelectionDialog.h"

#include "app/theme/AppTheme.h"
#include "app/widgets/dialogs/DialogScrollArea.h"
#include "app/widgets/dialogs/DialogSurface.h"
#include "app/widgets/dialogs/DropDownField.h"
#include "app/widgets/keys/RaisedButton.h"
#include "app/widgets/text/StyledLabel.h"
#include "core/features/auth/AuthCubit.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tavrin {

namespace {

// Applied on all four sides, which leaves 380 - 2 * 24 = 332 px for the lists.
constexpr int kPadding = 24;

QComboBox* dropDown(const QString& name, QWidget* parent) {
    auto* list = new DropDownField(parent);
    list->setObjectName(name);
    return list;
}

// Fills a list without telling anyone: the user's choices are the only ones that reach the holder.
template <typename Item, typename Label>
void refill(QComboBox& list, const std::vector<Item>& items, const std::optional<Item>& selected,
            Label label) {
    // Lasts until the function returns, so it covers the clearing, the adding and the final index.
    const QSignalBlocker quiet(&list);
    list.clear();
    // Stays -1 when nothing is selected or the selected item is not in the list. For items A, B, C
    // with B selected it ends as 1; among equal items the last one wins.
    int current = -1;
    for (std::size_t i = 0; i < items.size(); ++i) {
        list.addItem(label(items[i]));
        if (selected && items[i] == *selected) {
            current = int(i);
        }
    }
    // Needed even for -1, because a combo box makes the first item added to an empty list current
    // by itself.
    list.setCurrentIndex(current);
}

} // namespace

BranchSelectionDialog::BranchSelectionDialog(AuthCubit& cubit)
    : m_cubit(cubit) {
    setObjectName(QStringLiteral("branchSelectionDialog"));
    setPanelShadow(dialogSurfaceShadow());
    const ThemeData theme = AppTheme::lightTheme();

    QScrollArea* scroll = fillWithScrollArea(this);

    // Has no parent until setWidget() below hands it to the scroll area, which then owns it. The
    // layout must be in place by then for the content to show.
    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(8);

    QLabel* title = styledLabel(QStringLiteral("Firma ve Şube Seçimi"), theme.text.titleLarge, m_content);
    title->setObjectName(QStringLiteral("branchDialogTitle"));
    column->addWidget(title);
    column->addSpacing(12);

    const TextStyle caption{14, QFont::DemiBold, theme.input.labelColor};
    column->addWidget(styledLabel(QStringLiteral("Firma Seçin"), caption, m_content));
    m_companies = dropDown(QStringLiteral("companyList"), m_content);
    column->addWidget(m_companies);
    column->addSpacing(8);
    column->addWidget(styledLabel(QStringLiteral("Şube Seçin"), caption, m_content));
    m_branches = dropDown(QStringLiteral("branchList"), m_content);
    column->addWidget(m_branches);
    column->addSpacing(20);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // A text button: the primary colour on the dialog's white, every part of it given so no platform style
    // shows through.
    auto* cancel = new QPushButton(QStringLiteral("İptal"), m_content);
    cancel->setObjectName(QStringLiteral("branchDialogCancel"));
    cancel->setCursor(Qt::PointingHandCursor);
    const QMargins pad = theme.elevatedButton.padding;
    // The raised button keeps room for its shadow inside its own bounds. The same margin here
    // gives both buttons the same visible height and line.
    const QMargins shadow = RaisedButton::shadowMargin();
    // Each arg() call fills the lowest marker left, so the calls must stay in marker order; the
    // four margins run top, right, bottom, left as in CSS.
    cancel->setStyleSheet(
        QStringLiteral(
            "QPushButton { background: white; color: %1; border: none; border-radius: %2px;"
            " padding: %3px %4px; margin: %5px %6px %7px %8px; font-size: %9px; font-weight: %10; }"
            "QPushButton:pressed { background: %11; }")
            .arg(AppTheme::cssColor(theme.colors.primary))
            .arg(theme.elevatedButton.cornerRadius)
            .arg(pad.top())
            .arg(pad.left())
            .arg(shadow.top())
            .arg(shadow.right())
            .arg(shadow.bottom())
            .arg(shadow.left())
            .arg(theme.elevatedButton.text.pixelSize)
            .arg(theme.elevatedButton.text.weight)
            .arg(AppTheme::cssColor(AppTheme::palette().sky100)));
    auto* confirm = new RaisedButton(QStringLiteral("Tamamla ve Başlat"), m_content);
    confirm->setObjectName(QStringLiteral("branchDialogConfirm"));
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    column->addLayout(buttons);
    scroll->setWidget(m_content);

    connect(cancel, &QPushButton::clicked, this, [this] { close(); });
    connect(confirm, &QPushButton::clicked, this, [this] {
        // Taken out before closing, so nothing after close() touches the dialog or its members.
        AuthCubit& holder = m_cubit;
        close();
        holder.confirmSelection(); // finishes by itself; its outcome arrives as states
    });
    // activated comes from the user's picks only, not from setCurrentIndex(), so a refill can't
    // loop back into the cubit. The index is checked against the state as it is now.
    connect(m_companies, &QComboBox::activated, this, [this](int index) {
        const auto& firms = m_cubit.state().firms();
        if (index >= 0 && std::size_t(index) < firms.size()) {
            m_cubit.selectFirma(firms[std::size_t(index)]);
        }
    });
    // A branch index means something only within the selected company. Without a company, or with
    // one that has no branch list, the pick is dropped.
    connect(m_branches, &QComboBox::activated, this, [this](int index) {
        const auto& company = m_cubit.state().selectedFirma();
        if (company && company->sube() && index >= 0 && std::size_t(index) < company->sube()->size()) {
            m_cubit.selectSube((*company->sube())[std::size_t(index)]);
        }
    });
    // Comes after the widgets are built, since showState() uses both lists. The direct call below
    // shows the state that already exists.
    m_cubit.listen(this, [this](const AuthState& state) { showState(state); });
    showState(m_cubit.state());
}

BranchSelectionDialog* BranchSelectionDialog::open(QWidget* context, AuthCubit& cubit) {
    auto* dialog = new BranchSelectionDialog(cubit);
    // Qualified because the static open() of this class hides the inherited one.
    dialog->OverlayDialog::open(context);
    return dialog;
}

// Refills both lists on every state, so a new company replaces the branches of the previous one.
void BranchSelectionDialog::showState(const AuthState& state) {
    // A company without a name still gets an empty entry: leaving it out would shift the later
    // indexes away from the vector.
    refill(*m_companies, state.firms(), state.selectedFirma(),
           [](const FirmalarModel& company) { return company.name().value_or(QString()); });
    // Static so that the reference below has an empty list to bind to when there is no company or
    // it has no branches.
    static const std::vector<SubeModel> noBranches;
    const auto& company = state.selectedFirma();
    const auto& branches = company && company->sube() ? *company->sube() : noBranches;
    refill(*m_branches, branches, state.selectedSube(),
           [](const SubeModel& branch) { return branch.label().value_or(QString()); });
    panelSizeChanged();
}

// The width is fixed and the height is what the content needs at that width; the window's size
// plays no part.
QSize BranchSelectionDialog::panelSize(QSize) const {
    return {kWidth, heightFor(m_content, kWidth)};
}

void BranchSelectionDialog::showEvent(QShowEvent* event) {
    OverlayDialog::showEvent(event);
    // Only now do the window's style sheet rules (paddings of the lists and buttons) apply to the content.
    panelSizeChanged();
    // A hardware keyboard starts on the company list.
    m_companies->setFocus(Qt::OtherFocusReason);
}

// Paints the whole surface each time, whatever region the event names.
void BranchSelectionDialog::paintEvent(QPaintEvent*) {
    paintDialogSurface(*this);
}

} // namespace tavrin
