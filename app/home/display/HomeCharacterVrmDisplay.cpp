/*
 * Requests the home character and readies it when the load calls back. Start and each request hide
 * the viewport camera; the callback then passes the character to PrepareAfterVrmLoaded, which sets
 * it as the displayed one before placing and preparing it.
 */
#include "app/home/display/HomeCharacterVrmDisplay.h"

#include "app/characters/CharacterVrm.h"
#include "app/characters/ECenterPositionType.h"
#include "app/home/display/HomeCharacterVrmCameraMover.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void HomeCharacterVrmDisplay::Start() {
    // Not the base's start step: the home character takes no touches.
    HideCamera();
}

void HomeCharacterVrmDisplay::MakeCharacterVrmByDisplayCharacterVrm(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> owned, AssetPtr preferred) {
    HideCamera();
    // The callback reaches the display through this reference and drops the result if the display
    // is gone by then.
    engine::Ref<HomeCharacterVrmDisplay> self(this);
    CharacterVrm::MakeByDisplayCharacterVrmSelecter(
        std::move(owned), std::move(preferred), GetTransform(),
        [self](CharacterVrm* character) {
            if (auto* display = self.Get()) display->PrepareAfterVrmLoaded(character);
        },
        ECenterPositionType::Head);
}

void HomeCharacterVrmDisplay::PrepareAfterVrmLoaded(CharacterVrm* characterVrm) {
    SetDisplayCharacterVrm(characterVrm);
    if (auto* mover = cameraMover.Get()) mover->PrepareVrmPositionToCharacterHeadPosition();
    PrepareShadow();
    InitializedBone();
    InitializeFacial();
    // Raised last, so listeners run after the placing, shadow, bone and facial steps.
    RaiseLoadCompleted();
}

void HomeCharacterVrmDisplay::VisitFields(engine::FieldVisitor& v) {
    CharacterVrmDisplayBase::VisitFields(v);
    v.Field("cameraMover", cameraMover);
}

}  // namespace mirova
