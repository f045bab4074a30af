/*
 * Steers the AspectRatioFitter on its own object so that the element covers its parent. Awake
 * finds the parent rectangle and the fitter once; after that each update compares the parent's
 * ratio with the stored one. Without either of them nothing is done.
 */
#include "app/ui/AspectRatioFitterController.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RectTransform.h"

namespace mirova {

glm::vec2 AspectRatioFitterController::GetRectSize(const engine::RectTransform& rect) {
    auto* parent = rect.ParentRect();
    if (!parent) return rect.GetRect().Size();
    const glm::vec2 span = rect.AnchorMax() - rect.AnchorMin();
    // Anchors that coincide make the size delta the whole size, so the parents need not be walked.
    if (glm::dot(span, span) < 1e-10f) return rect.SizeDelta();
    // A parent 1000 wide, anchors from 0 to 1 and a delta of -100 give 900.
    return rect.SizeDelta() + GetRectSize(*parent) * span;
}

void AspectRatioFitterController::Awake() {
    auto* own = dynamic_cast<engine::RectTransform*>(GetTransform());
    parentRect_ = engine::Ref<engine::RectTransform>(own ? own->ParentRect() : nullptr);
    fitter_ =
        engine::Ref<engine::AspectRatioFitter>(GetGameObject()->GetComponent<engine::AspectRatioFitter>());
    Apply();
}

void AspectRatioFitterController::Update() {
    Apply();
}

void AspectRatioFitterController::Apply() {
    auto* parent = parentRect_.Get();
    auto* fitter = fitter_.Get();
    if (!parent || !fitter) return;
    const glm::vec2 size = GetRectSize(*parent);
    if (size.y <= 0 || baseAspectRatio.y <= 0) return;
    const float current = _currentAspectRatio.y > 0 ? _currentAspectRatio.x / _currentAspectRatio.y : 0.0f;
    const float ratio = size.x / size.y;
    // The stored ratio starts at zero, so the first usable size normally gets written.
    if (std::abs(current - ratio) <= 0.0001f) return;
    _currentAspectRatio = size;
    const float base = baseAspectRatio.x / baseAspectRatio.y;
    // A 1000 x 1000 parent has ratio 1 against 0.5625, so width leads and the height becomes about
    // 1778.
    fitter->SetAspectMode(base < ratio ? engine::AspectRatioFitter::AspectMode::WidthControlsHeight
                                       : engine::AspectRatioFitter::AspectMode::HeightControlsWidth);
    fitter->SetAspectRatio(base);
}

void AspectRatioFitterController::VisitFields(engine::FieldVisitor& v) {
    v.Field("baseAspectRatio", baseAspectRatio);
}

}  // namespace mirova
