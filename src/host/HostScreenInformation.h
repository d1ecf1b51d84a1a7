/*
 * Declares the engine's screen queries, which are answered live from Qt without stored state.
 */
#pragma once

#include "engine/NativeComponents.h"

namespace tavrin {

class HostScreenInformation final : public engine::ScreenInformation {
public:
    QList<engine::DisplayInfo> displays() const override;
    QPoint cursorPosition() const override;
};

} // namespace tavrin
