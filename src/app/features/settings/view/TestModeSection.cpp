#include "app/features/settings/view/TestModeSection.h"

#include "app/widgets/overlay/OverlayDialog.h"

namespace tavrin {

TestModeSection::TestModeSection(OverlayDialog* settingsDialog, Services services, QWidget* parent)
    : QWidget(parent), m_settingsDialog(settingsDialog), m_services(std::move(services)) {
    setObjectName(QStringLiteral("testModeSection"));
}

} // namespace tavrin
