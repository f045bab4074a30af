/*
 * Darkens the picture and blocks capture while the camera's view of the character is forbidden.
 * SetCharacterVrm builds the check from the model's limits or switches the view off, and
 * LateUpdate runs that check each frame, sets the capture flag and asks the fader for dark or
 * clear. The fader answers through UpdateAlpha, which applies its alpha to the image and the
 * warning text together.
 */
#include "app/shooting/ar/CameraBlackOut.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/shooting/ar/FadeUiController.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mirova {

void CameraBlackOut::Awake() {
    if (auto* fader = fadeUiController.Get()) {
        engine::Ref<CameraBlackOut> self(this);
        // The callback must be set before InactiveFade below, because a fade takes its first step
        // at once and reports it here.
        fader->Initialize([self](float value) {
            if (auto* s = self.Get()) s->UpdateAlpha(value);
        });
        // The fader starts at the shown level; unless it is brought to clear here, a view that
        // is forbidden from its first frame would refuse capture without ever showing why.
        fader->InactiveFade();
    }
}

void CameraBlackOut::SetCharacterVrm(CharacterVrm* characterVrm) {
    // Dropped before anything else, so the old check removes its marker from the last character's
    // hips even when the new model has no limits.
    checkDotAngleForTransformPosition.reset();
    auto* object = characterVrm ? characterVrm->GetCharacterObject() : nullptr;
    const auto& modelData = object ? object->GetModelData() : nullptr;
    if (modelData && modelData->angleLimitHipDot > -1.0f) {
        SetEnabled(true);
        checkDotAngleForTransformPosition = std::make_unique<CheckDotAngleForTransformPosition>(
            characterVrm->GetAnimator(), cameraTransform.Get(), modelData->angleLimitHipDot,
            modelData->angleLimitLegDot, modelData->angleLimitLegCenterDot);
        return;
    }
    SetEnabled(false);
    // The view no longer checks, so a refusal left from the last character must not outlive it.
    SetCaptureDisallowed(false);
    // The fader is a component with its own Update, so it can finish clearing the picture after
    // this view is disabled.
    if (auto* fader = fadeUiController.Get()) fader->InactiveFade();
}

void CameraBlackOut::LateUpdate() {
    SetCaptureDisallowed(false);
    const bool forbidden = checkDotAngleForTransformPosition && checkDotAngleForTransformPosition->Check();
    SetCaptureDisallowed(forbidden);
    auto* fader = fadeUiController.Get();
    // Both fade calls may be repeated every frame: the fader ignores a level it has already been
    // asked for, so a fade under way is not restarted.
    if (forbidden) {
        if (auto* label = warningText.Get()) label->SetText(limitHeightText);
        if (fader) fader->ActiveFade();
    } else if (fader) {
        fader->InactiveFade();
    }
}

void CameraBlackOut::UpdateAlpha(float value) {
    // Only the alpha changes; red, green and blue stay as set in the scene.
    blcakOutColor.a = value;
    if (auto* group = warningTextGroup.Get()) group->SetAlpha(value);
    if (auto* image = fadeImage.Get())
        image->SetColor(engine::Color{blcakOutColor.r, blcakOutColor.g, blcakOutColor.b, blcakOutColor.a});
}

void CameraBlackOut::VisitFields(engine::FieldVisitor& v) {
    v.Field("cameraTransform", cameraTransform);
    v.Field("fadeImage", fadeImage);
    v.Field("warningText", warningText);
    v.Field("warningTextGroup", warningTextGroup);
    v.Field("limitHeightText", limitHeightText);
    v.Field("blcakOutColor", blcakOutColor);
    v.Field("fadeUiController", fadeUiController);
}

}  // namespace mirova
