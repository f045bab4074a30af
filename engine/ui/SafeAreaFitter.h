#pragma once

#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

// Keeps its own rectangle on the screen's safe area: its anchors become the
// safe area as fractions of the screen, with no offsets. Meant for an
// element whose parent covers the whole screen (a root canvas's child). It
// follows changes of the safe area (rotation, a new device profile).
class SafeAreaFitter : public Component, public ILayoutSelfController {
public:
    void SetLayout(int axis) override;
};

}  // namespace engine
