/*
 * Switches the canvas scaler between matching width and height as the screen's shape changes.
 * Awake applies it once and Update repeats the check each frame, so a rotation or resize is picked
 * up.
 */
#include "app/ui/CanvasFitter.h"

#include <cmath>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"

namespace mirova {

void CanvasFitter::Awake() {
    canvas_ = engine::Ref<engine::Canvas>(GetGameObject()->GetComponent<engine::Canvas>());
    scaler_ = engine::Ref<engine::CanvasScaler>(GetGameObject()->GetComponent<engine::CanvasScaler>());
    Apply();
}

void CanvasFitter::Update() {
    Apply();
}

void CanvasFitter::Apply() {
    auto* scaler = scaler_.Get();
    if (!scaler || baseAspectRatio.y <= 0) return;
    const float w = static_cast<float>(engine::Screen::Width());
    const float h = static_cast<float>(engine::Screen::Height());
    const float current = _currentAspectRatio.y > 0 ? _currentAspectRatio.x / _currentAspectRatio.y : 0.0f;
    if (std::abs(current - w / h) <= 0.00001f) return;
    _currentAspectRatio = {w, h};
    // 1200 x 1920 gives 0.625, above 0.5625, so height is matched; exactly 1080 x 1920 is not
    // wider and matches width.
    scaler->SetMatchWidthOrHeight(baseAspectRatio.x / baseAspectRatio.y < w / h ? 1.0f : 0.0f);
}

void CanvasFitter::VisitFields(engine::FieldVisitor& v) {
    v.Field("baseAspectRatio", baseAspectRatio);
}

}  // namespace mirova
