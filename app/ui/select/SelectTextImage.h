#pragma once

#include "app/ui/select/UiTween.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Graphic;
}

namespace mirova {

// A toggle label in its picked and unpicked looks, cross-faded over half a second.
class SelectTextImage : public engine::Component {
public:
    static constexpr float FADE_DURATION = 0.5f;

    engine::Ref<engine::Graphic> selected;
    engine::Ref<engine::Graphic> unselected;

    void ShowSelected();
    void ShowUnSelected();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void FadeTo(float selectedAlpha);
    UiTween::Handle selectedTween, unselectedTween;
};

}  // namespace mirova
