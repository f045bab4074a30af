/*
 * Cross-fades the two graphics of a label by moving their alphas in opposite directions. Both Show
 * methods go through FadeTo, which runs one tween per graphic, each with its own handle.
 */
#include "app/ui/select/SelectTextImage.h"

#include "engine/core/FieldVisitor.h"
#include "engine/ui/Graphic.h"

namespace mirova {

namespace {

// Fades one graphic's alpha from where it is to `target`.
void Fade(UiTween::Handle& handle, engine::Object* owner, const engine::Ref<engine::Graphic>& graphic,
          float target, float duration) {
    if (!graphic) return;
    // Starting from the current alpha keeps a reversed fade smooth: from 0.4 to 1, t = 0.5 gives
    // 0.7.
    const float from = graphic->GetColor().a;
    engine::Ref<engine::Graphic> g = graphic;
    UiTween::Run(handle, owner, duration, UiTween::DefaultEase, [g, from, target](float t) {
        // The colour is read again at each step, so a tint changed during the fade survives.
        if (g) g->SetColor(g->GetColor().WithAlpha(from + (target - from) * t));
    });
}

}  // namespace

void SelectTextImage::VisitFields(engine::FieldVisitor& v) {
    v.Field("selected", selected);
    v.Field("unselected", unselected);
}

void SelectTextImage::FadeTo(float selectedAlpha) {
    Fade(selectedTween, this, selected, selectedAlpha, FADE_DURATION);
    Fade(unselectedTween, this, unselected, 1 - selectedAlpha, FADE_DURATION);
}

void SelectTextImage::ShowSelected() {
    FadeTo(1);
}
void SelectTextImage::ShowUnSelected() {
    FadeTo(0);
}

}  // namespace mirova
