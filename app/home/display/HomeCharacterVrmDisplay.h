#pragma once

#include <memory>

#include "app/characters/CharacterVrmDisplayBase.h"

namespace mirova {

class HomeCharacterVrmCameraMover;

// The home scene's character viewport: it loads the displayed character under
// its own object, centred on the head, and has the camera mover place it. The
// home character has no touch mover and its viewport camera stays hidden.
class HomeCharacterVrmDisplay : public CharacterVrmDisplayBase {
public:
    engine::Ref<HomeCharacterVrmCameraMover> cameraMover;

    void MakeCharacterVrmByDisplayCharacterVrm(
        std::shared_ptr<PlayerObtainedCharacterAssetForListViews> playerObtainedCharacterAssetForListViews,
        AssetPtr displayCharacterVrmAsset) override;
    // The load's result: shown, placed, prepared, then announced on OnLoadCompleted.
    void PrepareAfterVrmLoaded(CharacterVrm* characterVrm);
    HomeCharacterVrmCameraMover* GetCameraMover() const { return cameraMover.Get(); }

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace mirova
