#pragma once

#include "app/frame/SingletonComponent.h"
#include "engine/core/Object.h"

namespace mirova {

class BackGroundDisplay;

// The resident lower canvas behind the character, carrying the background
// display. The display is set by the scene that places it (the background
// states of the asset subsystem fill the slot).
class CommonLowerLayerCanvas : public SingletonComponent<CommonLowerLayerCanvas> {
public:
    engine::Ref<BackGroundDisplay> backGroundDisplay;

    BackGroundDisplay* GetBackGroundDisplay() const { return backGroundDisplay.Get(); }
};

}  // namespace mirova
