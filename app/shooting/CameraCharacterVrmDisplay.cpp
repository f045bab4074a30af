/*
 * Loads the displayed character for the camera scene under the cameraRotate pivot, centred by its
 * head, and passes it to the base class when the load calls back. The callback holds a Ref and
 * does nothing if the display no longer resolves.
 */
#include "app/shooting/CameraCharacterVrmDisplay.h"

#include "app/characters/CharacterVrm.h"

namespace mirova {

void CameraCharacterVrmDisplay::MakeCharacterVrmByDisplayCharacterVrm(
    std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
    AssetPtr displayCharacterVrmAsset) {
    // Comes first because the load below moves both arguments away.
    CharacterVrmDisplayBase::MakeCharacterVrmByDisplayCharacterVrm(playerObtainedCharacterAssetForListViews,
                                                                   displayCharacterVrmAsset);
    engine::Ref<CameraCharacterVrmDisplay> self(this);
    CharacterVrm::MakeByDisplayCharacterVrmSelecter(
        std::move(playerObtainedCharacterAssetForListViews), std::move(displayCharacterVrmAsset),
        cameraRotate.Get(),
        [self](CharacterVrm* characterVrm) {
            if (auto* display = self.Get()) display->PrepareAfterVrmLoaded(characterVrm);
        },
        ECenterPositionType::Head);
}

void CameraCharacterVrmDisplay::PrepareAfterVrmLoaded(CharacterVrm* characterVrm) {
    OnCharacterVrmLoaded(characterVrm);
}

}  // namespace mirova
