#pragma once

#include <memory>

#include "app/characters/CharacterVrmDisplayBase.h"

namespace mirova {

// The camera scene's viewport: the displayed character hangs under the
// camera rig's turning pivot, placed by its head, so turning the view turns
// around the face.
class CameraCharacterVrmDisplay : public CharacterVrmDisplayBase {
public:
    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset) override;

private:
    void PrepareAfterVrmLoaded(CharacterVrm* characterVrm);
};

}  // namespace mirova
