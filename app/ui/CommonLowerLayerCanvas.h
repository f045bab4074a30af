#pragma once

#include "app/frame/SingletonComponent.h"
#include "engine/core/Object.h"

namespace mirova {

class BackGroundDisplay;

// The resident lower canvas behind the character, carrying the background
// display. Its template places the display on the canvas's "BackGround"
// picture and names it in `backGroundDisplay`.
class CommonLowerLayerCanvas : public SingletonComponent<CommonLowerLayerCanvas> {
public:
    engine::Ref<BackGroundDisplay> backGroundDisplay;

    BackGroundDisplay* GetBackGroundDisplay() const { return backGroundDisplay.Get(); }

    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
