/*
 * Loads a character into the AR viewport in one of two ways: from the player's lists with the
 * costume to display, or from one given asset. Both ways use the display's own transform and
 * centre the character by its foot. The result arrives in a callback that goes through
 * PrepareAfterVrmLoaded, which hands the character to the base class. The callbacks hold a Ref to
 * the display and do nothing if it no longer resolves.
 */
#include "app/shooting/ARCharacterVrmDisplay.h"

#include "app/characters/CharacterVrm.h"
#include "engine/core/FieldVisitor.h"

namespace mirova {

void ARCharacterVrmDisplay::MakeCharacterVrmByDisplayCharacterVrm(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
    AssetPtr displayCharacterVrmAsset) {
    // Must run before the std::move calls below, or the base would be given moved-from pointers.
    CharacterVrmDisplayBase::MakeCharacterVrmByDisplayCharacterVrm(playerObtainedCharacterAssetForListViews,
                                                                   displayCharacterVrmAsset);
    engine::Ref<ARCharacterVrmDisplay> self(this);
    CharacterVrm::MakeByDisplayCharacterVrmSelecter(
        std::move(playerObtainedCharacterAssetForListViews), std::move(displayCharacterVrmAsset),
        GetTransform(),
        [self](CharacterVrm* characterVrm) {
            if (auto* display = self.Get()) display->PrepareAfterVrmLoaded(characterVrm);
        },
        ECenterPositionType::Foot);
}

void ARCharacterVrmDisplay::MakeCharacterVrmByAsset(AssetPtr asset, LoadCompleteAction loadCompleteAction,
                                                    ErrorAction errorAction) {
    engine::Ref<ARCharacterVrmDisplay> self(this);
    CharacterVrm::MakeByAsset(
        std::move(asset), GetTransform(),
        [self, loadCompleteAction](CharacterVrm* characterVrm) {
            auto* display = self.Get();
            // The caller's completion is skipped too when the display is gone, so a caller may
            // hear nothing back.
            if (!display) return;
            display->PrepareAfterVrmLoaded(characterVrm);
            if (loadCompleteAction) loadCompleteAction(characterVrm);
        },
        std::move(errorAction), ECenterPositionType::Foot);
}

void ARCharacterVrmDisplay::PrepareAfterVrmLoaded(CharacterVrm* characterVrm) {
    OnCharacterVrmLoaded(characterVrm);
}

void ARCharacterVrmDisplay::VisitFields(engine::FieldVisitor& v) {
    CharacterVrmDisplayBase::VisitFields(v);
    v.Field("vrmARMover", vrmARMover);
}

}  // namespace mirova
