/*
 * Checks after each frame's updates whether the AR camera is where capture is disallowed, and
 * drives the warning, the darkening and the capture flag from the answer. SetCharacterVrm builds
 * the checks, LateUpdate runs them and asks the fader to fade in or out, and the fader reports its
 * value to UpdateAlpha, which applies it to the picture and the warning text. A check that has not
 * been built counts as passed.
 */
#include "app/shooting/ar/ARBlackOut.h"

#include "app/characters/CharacterObject.h"
#include "app/characters/CharacterVrm.h"
#include "app/shooting/ar/FadeUiController.h"
#include "app/shooting/ar/PeopleOcclusionPostEffect.h"
#include "engine/anim/Animator.h"
#include "engine/anim/HumanBodyBones.h"
#include "engine/ar/ARCameraManager.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mirova {

void ARBlackOut::Awake() {
    // A camera set in the scene is kept; the search runs only for an empty reference.
    if (!arCameraTransform)
        if (auto* camera = engine::GameObject::FindObjectOfType<engine::ar::ARCameraManager>(true))
            arCameraTransform = engine::Ref<engine::Transform>(camera->GetTransform());
    if (!peopleOcclusionPostEffect)
        peopleOcclusionPostEffect = engine::Ref<PeopleOcclusionPostEffect>(
            engine::GameObject::FindObjectOfType<PeopleOcclusionPostEffect>(true));
    if (auto* fader = fadeUiController.Get()) {
        engine::Ref<ARBlackOut> self(this);
        fader->Initialize([self](float value) {
            if (auto* s = self.Get()) s->UpdateAlpha(value);
        });
        // Asked for after Initialize, so that the callback is in place before the first fade.
        fader->InactiveFade();
    }
}

void ARBlackOut::SetCharacterVrm(CharacterVrm* characterVrm) {
    // Dropped before anything else, so that a null character leaves no distance or height check
    // tied to the previous one. The angle check needs only the camera and is rebuilt even then.
    checkAngleForTransform.reset();
    checkDistance.reset();
    checkDotAngleForTransformPosition.reset();
    auto* camera = arCameraTransform.Get();
    checkAngleForTransform = std::make_unique<CheckAngleForTransform>(camera, limitAngle);
    if (!characterVrm) return;
    auto* animator = characterVrm->GetAnimator();
    // Distance is measured to the hips bone; without an animator or that bone, the character's own
    // transform stands in.
    engine::Transform* hips = animator ? animator->GetBoneTransform(engine::HumanBodyBones::Hips) : nullptr;
    checkDistance =
        std::make_unique<CheckDistance>(hips ? hips : characterVrm->GetTransform(), camera, limitRange);
    auto* object = characterVrm->GetCharacterObject();
    const auto& modelData = object ? object->GetModelData() : nullptr;
    // A hip limit of -1 or less means the model has no height check; a limit of -0.5, for example,
    // builds one with all three of the model's limits.
    if (modelData && modelData->angleLimitHipDot > -1.0f)
        checkDotAngleForTransformPosition = std::make_unique<CheckDotAngleForTransformPosition>(
            animator, camera, modelData->angleLimitHipDot, modelData->angleLimitLegDot,
            modelData->angleLimitLegCenterDot);
}

void ARBlackOut::SetActive(bool flag) {
    isActive = flag;
    // LateUpdate returns early from now on and would not ask for this fade-out.
    if (!flag)
        if (auto* fader = fadeUiController.Get()) fader->InactiveFade();
}

void ARBlackOut::LateUpdate() {
    if (!isActive) return;
    SetCaptureDisallowed(false);
    // Points at one of the member texts without copying it, and doubles as the result: null means
    // that no check fired.
    const std::string* text = nullptr;
    // One warning at a time: a camera both too far up and too near shows only the angle text, and
    // the distance check does not run in that frame.
    if (checkAngleForTransform && checkAngleForTransform->Check())
        text = &limitAngleText;
    else if (checkDistance && checkDistance->Check())
        text = &limitRangeText;
    else if (checkDotAngleForTransformPosition && checkDotAngleForTransformPosition->Check())
        text = &limitHeightText;
    SetCaptureDisallowed(text != nullptr);
    auto* fader = fadeUiController.Get();
    if (text) {
        // The label is written only while a check fires, so the last warning stays readable as it
        // fades out.
        if (auto* label = warningText.Get()) label->SetText(*text);
        if (fader) fader->ActiveFade();
    } else if (fader) {
        fader->InactiveFade();
    }
}

void ARBlackOut::UpdateAlpha(float value) {
    // Only the alpha follows the fade; red, green and blue stay as set in the scene.
    blcakOutColor.a = value;
    if (auto* group = warningTextGroup.Get()) group->SetAlpha(value);
    const engine::Color colour{blcakOutColor.r, blcakOutColor.g, blcakOutColor.b, blcakOutColor.a};
    auto* effect = peopleOcclusionPostEffect.Get();
    if (effect && effect->IsActiveAndEnabled()) {
        // The effect darkens the camera picture itself; the image stays clear.
        effect->SetMultiplyColor(blcakOutColor);
        if (auto* image = fadeImage.Get()) image->SetColor(engine::Color{0, 0, 0, 0});
    } else if (auto* image = fadeImage.Get()) {
        image->SetColor(colour);
    }
}

void ARBlackOut::VisitFields(engine::FieldVisitor& v) {
    v.Field("fadeImage", fadeImage);
    v.Field("warningText", warningText);
    v.Field("warningTextGroup", warningTextGroup);
    v.Field("limitAngle", limitAngle);
    v.Field("limitAngleText", limitAngleText);
    v.Field("limitRange", limitRange);
    v.Field("limitRangeText", limitRangeText);
    v.Field("limitHeightText", limitHeightText);
    v.Field("arCameraTransform", arCameraTransform);
    v.Field("peopleOcclusionPostEffect", peopleOcclusionPostEffect);
    v.Field("blcakOutColor", blcakOutColor);
    v.Field("fadeUiController", fadeUiController);
    v.Field("isActive", isActive);
}

}  // namespace mirova
